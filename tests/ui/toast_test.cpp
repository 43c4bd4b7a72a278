// A toast's box holds every line of its text: a backup written to two folders
// wraps onto more lines and the box is as high as they are.
#include "ui/toast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/fonts.h"
#include "ui/headless_window.h"
#include "ui/input.h"

namespace pomi {
namespace {

// Backups written to two folders, the folders' names of many lengths, so that
// the text's lines end anywhere, also just where it may wrap (after "." or ",").
std::vector<std::string> backup_texts() {
    std::vector<std::string> texts;
    for (std::string first; first.size() < 30; first += 'x') {
        for (std::string second = "백업 USB"; second.size() < 30; second += 'y') {
            texts.push_back("백업했어요 — C:\\" + first + "\\data\\backup\\pomi-parking-20261214.db, C:\\" + second +
                            "\\pomi-parking-20261214.db");
        }
    }
    return texts;
}

TEST(ToastTest, TheBoxIsAsHighAsTheWrappedText) {
    std::vector<std::string> texts = backup_texts();
    texts.push_back("백업했어요");
    std::vector<std::string> too_low;
    FontSet fonts;
    InputLayer input;
    HeadlessWindow window{fonts, input,
                          [&](FrameContext&) {
                              too_low.clear();
                              ImFont* f = font(18.0f, true);
                              for (const std::string& text : texts) {
                                  const ImVec2 box = toast_text_size(text);
                                  const float lines = f->CalcTextSizeA(18.0f, FLT_MAX, box.x, text.c_str(),
                                                                       text.c_str() + text.size()).y;
                                  if (lines > box.y) too_low.push_back(text);
                              }
                          },
                          ImVec2(1280.0f, 720.0f)};
    window.frames(3);  // glyphs drawn for the first time are loaded after a frame
    EXPECT_TRUE(too_low.empty()) << too_low.size() << " of " << texts.size() << ", first: "
                                 << (too_low.empty() ? "" : too_low.front());
}

}  // namespace
}  // namespace pomi
