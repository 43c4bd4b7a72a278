#pragma once
// The per-frame step that keeps the closing screen's report current while the
// screen is shown: it is read again when the period changed or the store was
// written since (Store::data_stamp), not on every refresh of the lists; its
// texts are made with it, and measured again when the fonts changed.
namespace pomi {

class App;

void load_closing_report(App& app);

}  // namespace pomi
