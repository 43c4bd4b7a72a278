// Each way a serial job fails has a text of its own that says what failed.
#include <gtest/gtest.h>


#include "printout/printer_transport.h"

namespace pomi {
namespace {

TEST(SerialFailureTexts, EachKindSaysWhatFailed) {
    using platform::SerialError;
    const struct {
        SerialError error;
        const char* text;
    } cases[] = {
        {SerialError::Open, "COM3 를 못 열었어요(프린터 선·전원, 다른 프로그램이 쓰는지 확인)"},
        {SerialError::ReadSettings, "COM3 설정을 못 읽었어요"},
        {SerialError::SetSpeed, "COM3 속도(19200)를 못 맞췄어요"},
        {SerialError::SetTimeouts, "COM3 의 보내기 제한 시간(타임아웃)을 못 정했어요 — 포트 드라이버 확인"},
        {SerialError::Write, "COM3 로 다 못 보냈어요 — 프린터 전원·종이 확인"},
    };
    for (const auto& c : cases) EXPECT_EQ(serial_failure_text("COM3", 19200, c.error), c.text);
}

}  // namespace
}  // namespace pomi
