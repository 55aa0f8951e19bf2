// The game's output as lines for a screen reader's live region, built on the console's transcript
// rather than read off frames: each line once, when it is complete, in reading
// order, whatever the cursor did to draw it. What the player types is not announced here as
// keys (a screen reader speaks typed keys itself): the page says the entered line as the
// command it answered, from the text view's pieces. A prompt is, as soon as it waits. A
// text printed again over itself (a key wait's hint, drawn on every pass) changes nothing on
// screen and is not announced again either.
#pragma once

#include <string>

#include "console/front_end.hpp"
#include "web/page.hpp"

namespace web {

class Announcer final : public console::Transcript {
  public:
    // `screen` is the console's, which a transcript is told of a text before it is written.
    Announcer(Page& page, const console::Screen& screen) : page_(page), screen_(screen) {}
    void on_event(const console::TranscriptEvent& event) override;

  private:
    // Announces the text gathered so far as one line, unless it is blank.
    void flush();

    Page& page_;
    const console::Screen& screen_;
    std::string line_;  // code page 437 bytes
};

}  // namespace web
