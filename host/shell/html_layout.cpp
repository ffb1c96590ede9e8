/*
 * Turns paragraphs of pieces into boxes for text and buttons, working from the top down.
 * LayOutBody measures the fonts once, then runs a ParagraphLayout for each paragraph until the
 * height is used up. ParagraphLayout groups pieces into words and decides where lines end;
 * LineFiller gathers the boxes of the open line and hands them to the BodyLayout when it ends. One
 * LineFiller serves the whole body, and the layout's height is both the top of the next line and
 * the test for stopping.
 */
#include "host/shell/html_layout.h"

#include <algorithm>

#include "host/drawing/font_faces.h"
#include "host/drawing/screen.h"
#include "host/drawing/text_lines.h"

namespace host::html {
namespace {

// At scale 1.
constexpr int kButtonPaddingX = 8;
constexpr int kButtonPaddingY = 3;
constexpr int kButtonMinimumWidth = 48;
constexpr int kButtonMargin = 2;  // above and below a button, to the lines around
constexpr int kParagraphGap = 4;

// Both heights come from the regular face, so bold text gets a cell of the same height.
struct Metrics {
  ScaledFont* regular = nullptr;
  ScaledFont* bold = nullptr;
  int cell = 0;  // a line of text
  int buttonHeight = 0;
  int buttonLine = 0;  // a line with a button
  int lineWidth = 0;
  int scale = 1;

  ScaledFont& Font(bool isBold) const { return isBold ? *bold : *regular; }
};

Metrics MeasureFonts(int lineWidth) {
  Metrics metrics;
  metrics.lineWidth = lineWidth;
  metrics.regular = &FontFor(BodyFont(false));
  metrics.bold = &FontFor(BodyFont(true));
  metrics.scale = ScreenScale();
  metrics.cell = metrics.regular->ascent + metrics.regular->descent;
  metrics.buttonHeight = metrics.cell + 2 * kButtonPaddingY * metrics.scale;
  metrics.buttonLine = metrics.buttonHeight + 2 * kButtonMargin * metrics.scale;
  return metrics;
}

// A label too long for a line is cut at the button's edges.
int ButtonWidth(const Metrics& metrics, const std::u32string& label) {
  const int wanted =
      std::max(kButtonMinimumWidth * metrics.scale,
               LineWidth(*metrics.regular, label) + 2 * kButtonPaddingX * metrics.scale);
  // Capped to the line, a button fits on any empty line, which PlaceBroken relies on.
  return std::min(wanted, std::max(0, metrics.lineWidth));
}

int PieceWidth(const Metrics& metrics, const Piece& piece) {
  if (piece.kind == PieceKind::Button) return ButtonWidth(metrics, piece.text);
  return LineWidth(metrics.Font(piece.bold), piece.text);
}

// One line being filled: its pieces with their x, and a space that shows
// only if something follows it on the line.
class LineFiller {
 public:
  LineFiller(const Metrics& metrics, int width, int maxHeight, BodyLayout& layout)
      : metrics_(metrics), width_(width), maxHeight_(maxHeight), layout_(layout) {}

  // Counts ended lines only, so the last line let in may still reach below maxHeight; LayOutBody
  // drops what sticks out.
  bool Full() const { return layout_.height >= maxHeight_; }
  // The waiting space is taken off because it will be placed before the next piece.
  int Room() const { return width_ - x_ - PendingSpaceWidth(); }
  bool Empty() const { return texts_.empty() && buttons_.empty(); }

  void Space(bool bold) {
    // A space at the start of a line is dropped, so a wrapped line begins with its word.
    if (!Empty()) pendingSpace_ = bold ? 2 : 1;
  }

  void Text(const std::u32string& text, bool bold) {
    if (text.empty()) return;
    PlaceSpace();
    const int width = LineWidth(metrics_.Font(bold), text);
    // Text of the same weight that continues where the last run ended joins it: "one", a space and
    // "two" become one box. A button between them moves x_ on, so a new box starts.
    if (!texts_.empty() && texts_.back().bold == bold && texts_.back().box.right == x_) {
      texts_.back().text += text;
      texts_.back().box.right += width;
    } else {
      texts_.push_back(PlacedText{RECT{x_, 0, x_ + width, metrics_.cell}, text, bold});
    }
    x_ += width;
  }

  void Button(const Piece& piece) {
    PlaceSpace();
    const int width = ButtonWidth(metrics_, piece.text);
    buttons_.push_back(
        PlacedButton{RECT{x_, 0, x_ + width, metrics_.buttonHeight}, piece.text, piece.name});
    x_ += width;
  }

  // Ends the line: it goes down into the layout, as tall as its tallest
  // piece, each piece centred in its height.
  void End(bool centered) {
    const int height = buttons_.empty() ? metrics_.cell : metrics_.buttonLine;
    // A space still waiting is not in x_, so it does not push a centred line aside: 120 used of
    // 200 shifts by 40.
    const int shift = centered ? std::max(0, (width_ - x_) / 2) : 0;
    const auto place = [&](RECT box) {
      // In a button line of 26, text 16 high starts 5 down and a button 22 high starts 2 down.
      const int top = layout_.height + (height - (box.bottom - box.top)) / 2;
      return RECT{box.left + shift, top, box.right + shift, top + (box.bottom - box.top)};
    };
    for (PlacedText& text : texts_) {
      text.box = place(text.box);
      layout_.texts.push_back(std::move(text));
    }
    for (PlacedButton& button : buttons_) {
      button.box = place(button.box);
      layout_.buttons.push_back(std::move(button));
    }
    // Raised only after the boxes are placed, since their tops are reckoned from the old height.
    layout_.height += height;
    texts_.clear();
    buttons_.clear();
    x_ = 0;
    pendingSpace_ = 0;
  }

 private:
  int PendingSpaceWidth() const {
    if (pendingSpace_ == 0) return 0;
    return LineWidth(metrics_.Font(pendingSpace_ == 2), U" ");
  }

  // A space between two pieces of one line joins the text before it.
  void PlaceSpace() {
    if (pendingSpace_ == 0) return;
    const bool bold = pendingSpace_ == 2;
    // Cleared before the call, because Text calls PlaceSpace again and would otherwise never stop.
    pendingSpace_ = 0;
    Text(U" ", bold);
  }

  const Metrics& metrics_;
  int width_;
  int maxHeight_;
  BodyLayout& layout_;
  std::vector<PlacedText> texts_;
  std::vector<PlacedButton> buttons_;
  int x_ = 0;
  int pendingSpace_ = 0;  // 0 none, 1 regular, 2 bold
};

// LineFiller does not check widths when pieces are added, so the wrapping is decided here. The
// line is empty when Run starts and again when it returns.
class ParagraphLayout {
 public:
  ParagraphLayout(const Metrics& metrics, const Paragraph& paragraph, LineFiller& line)
      : metrics_(metrics), paragraph_(paragraph), line_(line) {}

  void Run() {
    const std::vector<Piece>& pieces = paragraph_.pieces;
    for (std::size_t first = 0; first < pieces.size() && !line_.Full();) {
      const Piece& piece = pieces[first];
      if (piece.kind == PieceKind::Space) {
        line_.Space(piece.bold);
        ++first;
      } else if (piece.kind == PieceKind::Break) {
        // Ends even an empty line, so two Breaks in a row leave a blank line one cell high.
        line_.End(paragraph_.centered);
        ++first;
      } else {
        first = PlaceWord(first);
      }
    }
    // A Break at the paragraph's end has already emptied the line, so it adds no blank one.
    if (!line_.Empty()) line_.End(paragraph_.centered);
  }

 private:
  // A word: the pieces up to the next Space or Break. Answers the index
  // after it.
  std::size_t PlaceWord(std::size_t first) {
    const std::vector<Piece>& pieces = paragraph_.pieces;
    std::size_t end = first;
    int width = 0;
    for (; end < pieces.size() &&
           (pieces[end].kind == PieceKind::Text || pieces[end].kind == PieceKind::Button);
         ++end) {
      // Pieces with no Space between them wrap together, such as a word that is partly bold.
      width += PieceWidth(metrics_, pieces[end]);
    }
    // An empty line is not ended, or a word wider than the whole line would leave a blank line
    // above it.
    if (!line_.Empty() && width > line_.Room()) line_.End(paragraph_.centered);
    const bool fits = width <= line_.Room();
    for (std::size_t index = first; index < end && !line_.Full(); ++index) {
      if (fits) {
        Place(pieces[index]);
      } else {
        PlaceBroken(pieces[index]);
      }
    }
    return end;
  }

  void Place(const Piece& piece) {
    if (piece.kind == PieceKind::Button) {
      line_.Button(piece);
    } else {
      line_.Text(piece.text, piece.bold);
    }
  }

  // A word too wide for a whole line goes on in the next line where it
  // reaches the edge, at least one character to a line.
  void PlaceBroken(const Piece& piece) {
    if (piece.kind == PieceKind::Button) {
      if (!line_.Empty() && PieceWidth(metrics_, piece) > line_.Room()) {
        line_.End(paragraph_.centered);
      }
      line_.Button(piece);
      return;
    }
    ScaledFont& font = metrics_.Font(piece.bold);
    std::u32string_view rest = piece.text;
    while (!rest.empty() && !line_.Full()) {
      std::size_t count = 0;
      for (int used = 0; count < rest.size(); ++count) {
        used += LineWidth(font, rest.substr(count, 1));
        // With room for 50 and characters 20 wide, the third makes 60 and stops the count at 2. On
        // an empty line the first character is taken whatever its width, so the loop moves on; on
        // a started line the count may be 0, and the rest begins on the next line.
        if (used > line_.Room() && (count > 0 || !line_.Empty())) break;
      }
      line_.Text(std::u32string(rest.substr(0, count)), piece.bold);
      rest.remove_prefix(count);
      // The last part leaves its line open, so that the word's next piece follows directly.
      if (!rest.empty()) line_.End(paragraph_.centered);
    }
  }

  const Metrics& metrics_;
  const Paragraph& paragraph_;
  LineFiller& line_;
};

}  // namespace

LOGFONTW BodyFont(bool bold) {
  LOGFONTW font = SystemFontLogFont();
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  return font;
}

BodyLayout LayOutBody(const std::vector<Paragraph>& paragraphs, int width, int maxHeight) {
  const Metrics metrics = MeasureFonts(width);
  BodyLayout layout;
  LineFiller line(metrics, width, maxHeight, layout);
  for (const Paragraph& paragraph : paragraphs) {
    if (line.Full()) break;
    // Compared by address, so only the first paragraph goes without a gap above.
    if (&paragraph != &paragraphs.front()) layout.height += kParagraphGap * metrics.scale;
    ParagraphLayout(metrics, paragraph, line).Run();
  }
  std::erase_if(layout.texts, [&](const PlacedText& text) { return text.box.bottom > maxHeight; });
  std::erase_if(layout.buttons,
                [&](const PlacedButton& button) { return button.box.bottom > maxHeight; });
  // The last line or a gap may have carried the height past the limit; a negative limit gives 0.
  layout.height = std::min(layout.height, std::max(0, maxHeight));
  return layout;
}

}  // namespace host::html
