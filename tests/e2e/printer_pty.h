#pragma once
// A pseudo-terminal standing in for the receipt printer's serial port, and the
// decoding of what the program sent to it.
#include <chrono>
#include <cstddef>
#include <string>

namespace pomi::e2e {

class PrinterPty {
public:
    PrinterPty();
    ~PrinterPty();
    PrinterPty(const PrinterPty&) = delete;
    PrinterPty& operator=(const PrinterPty&) = delete;

    // The device path the program opens; empty when no terminal could be made.
    const std::string& device() const { return device_; }

    // A printer that takes nothing more: the port's output is suspended (as
    // by XOFF), so a job written to it waits until it gives up. True when done.
    bool stop();

    // Reads until `count` bytes arrived or nothing more came within `quiet`.
    std::string read(std::size_t count, std::chrono::milliseconds quiet);
    // Reads until a whole printout arrived (it ends with the paper cut), or
    // `limit` passed: the program prints on its worker thread, a busy machine
    // late.
    std::string read_printout(std::chrono::milliseconds limit = std::chrono::minutes(2));

private:
    int master_ = -1;
    int slave_ = -1;  // kept open so the port never hangs up while the program opens and closes it
    std::string device_;
};

// The printer's EUC-KR (CP949) bytes as UTF-8; empty when they do not decode.
std::string from_cp949(const std::string& bytes);

}  // namespace pomi::e2e
