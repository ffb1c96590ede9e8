// DIALOG and DIALOGEX both become the classic template, the only one the
// device reads; its layout is described in host/resources/dialog_template.h.
//
// Every control is WS_CHILD | WS_VISIBLE, its kind's own style and the
// default styles of its statement, and whatever styles the statement adds:
//   PUSHBUTTON       Button  BS_PUSHBUTTON       WS_TABSTOP
//   LTEXT            Static  SS_LEFT             WS_GROUP
//   CTEXT            Static  SS_CENTER           WS_GROUP
//   AUTOCHECKBOX     Button  BS_AUTOCHECKBOX     WS_TABSTOP
//   AUTORADIOBUTTON  Button  BS_AUTORADIOBUTTON  (none)
//   COMBOBOX         ComboBox                    WS_TABSTOP
//   EDITTEXT         Edit    ES_LEFT             WS_TABSTOP | WS_BORDER
//   CONTROL          the class it names          (none)
#include <cctype>

#include "host/resources/dialog_template.h"
#include "platform/control_styles.h"
#include "platform/windows.h"
#include "tools/rc/script_error.h"
#include "tools/rc/statements.h"
#include "tools/rc/style_names.h"

namespace rc {

namespace {

// Template coordinates are signed 16-bit values, so a larger number would read back as negative.
constexpr std::uint32_t kCoordinateMaximum = 0x7FFF;

// One control statement with a fixed class. `hasText` decides whether ReadControl expects a string
// before the id.
struct ControlKind {
  const char* keyword;
  bool hasText;
  std::uint16_t classAtom;
  std::uint32_t style;
};

constexpr ControlKind kControlKinds[] = {
    {"PUSHBUTTON", true, host::kButtonClassAtom, BS_PUSHBUTTON | WS_TABSTOP},
    {"LTEXT", true, host::kStaticClassAtom, SS_LEFT | WS_GROUP},
    {"CTEXT", true, host::kStaticClassAtom, SS_CENTER | WS_GROUP},
    {"AUTOCHECKBOX", true, host::kButtonClassAtom, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"AUTORADIOBUTTON", true, host::kButtonClassAtom, BS_AUTORADIOBUTTON},
    {"COMBOBOX", false, host::kComboBoxClassAtom, WS_TABSTOP},
    {"EDITTEXT", false, host::kEditClassAtom, ES_LEFT | WS_TABSTOP | WS_BORDER},
};

struct PredefinedClass {
  const char* name;
  std::uint16_t atom;
};

// The names must be lower case, because PredefinedClassAtom lowers the script's name before it
// compares.
constexpr PredefinedClass kPredefinedClasses[] = {
    {"button", host::kButtonClassAtom},       {"edit", host::kEditClassAtom},
    {"static", host::kStaticClassAtom},       {"listbox", host::kListBoxClassAtom},
    {"scrollbar", host::kScrollBarClassAtom}, {"combobox", host::kComboBoxClassAtom},
};

// The readers only add to the initial style, so a script cannot take WS_CHILD or WS_VISIBLE away
// from a control.
struct Control {
  std::uint32_t style = WS_CHILD | WS_VISIBLE;
  std::uint32_t exStyle = 0;
  std::uint16_t x = 0, y = 0, width = 0, height = 0;
  std::uint16_t id = 0;
  std::uint16_t classAtom = 0;  // 0: `className` names the class
  std::u16string className;
  std::u16string text;
};

// The initial style holds only for a dialog without a STYLE statement; unlike a control's styles,
// STYLE replaces it.
struct Dialog {
  std::uint32_t style = WS_POPUP | WS_BORDER;
  std::uint32_t exStyle = 0;
  std::uint16_t x = 0, y = 0, width = 0, height = 0;
  std::u16string caption;
  bool hasFont = false;
  std::uint16_t fontPointSize = 0;
  std::u16string fontFace;
  std::vector<Control> controls;
};

// One term is either a number, taken as it stands, or a name that LookUpStyleName must know.
std::uint32_t ReadStyleTerm(TokenCursor& cursor) {
  const Token& token = cursor.Peek();
  if (token.kind == TokenKind::Number) return cursor.Next().number;
  std::string name = cursor.ExpectIdentifier("a style");
  std::uint32_t value = 0;
  if (!LookUpStyleName(name, &value)) throw ScriptError(token.line, "unknown style '" + name + "'");
  return value;
}

// Combines the terms between the pipes with or, so their order does not matter. At least one term
// is required.
std::uint32_t ReadStyle(TokenCursor& cursor) {
  std::uint32_t style = ReadStyleTerm(cursor);
  while (cursor.Accept(TokenKind::Pipe)) style |= ReadStyleTerm(cursor);
  return style;
}

std::uint16_t ReadCoordinate(TokenCursor& cursor, const char* what) {
  return static_cast<std::uint16_t>(cursor.ExpectNumber(what, kCoordinateMaximum));
}

// Stops after the height and leaves a following comma unread. The callers look for that comma to
// tell whether an optional part follows.
void ReadRectangle(TokenCursor& cursor, std::uint16_t* x, std::uint16_t* y, std::uint16_t* width,
                   std::uint16_t* height) {
  *x = ReadCoordinate(cursor, "x");
  cursor.ExpectComma();
  *y = ReadCoordinate(cursor, "y");
  cursor.ExpectComma();
  *width = ReadCoordinate(cursor, "a width");
  cursor.ExpectComma();
  *height = ReadCoordinate(cursor, "a height");
}

// Gives 0 for a class that is not in the table, which makes EncodeControl write the name itself.
// Case does not matter: "BUTTON" and "Button" both find the button atom.
std::uint16_t PredefinedClassAtom(const std::u16string& name) {
  std::string lower;
  for (char16_t unit : name) {
    // The table's names are all ASCII, so such a name cannot match, and the narrowing below stays
    // lossless.
    if (unit > 0x7F) return 0;
    lower += static_cast<char>(std::tolower(static_cast<int>(unit)));
  }
  for (const PredefinedClass& predefined : kPredefinedClasses) {
    if (lower == predefined.name) return predefined.atom;
  }
  return 0;
}

// CONTROL "text", id, "class", style, x, y, width, height [, exstyle]
Control ReadGenericControl(TokenCursor& cursor) {
  Control control;
  control.text = cursor.ExpectString("the control's text");
  cursor.ExpectComma();
  control.id = static_cast<std::uint16_t>(cursor.ExpectNumber("a control id", 0xFFFF));
  cursor.ExpectComma();
  control.className = cursor.ExpectString("the control's class");
  // The name is kept even when an atom is found; EncodeControl then writes only the atom.
  control.classAtom = PredefinedClassAtom(control.className);
  cursor.ExpectComma();
  control.style |= ReadStyle(cursor);
  cursor.ExpectComma();
  ReadRectangle(cursor, &control.x, &control.y, &control.width, &control.height);
  if (cursor.Accept(TokenKind::Comma)) control.exStyle = ReadStyle(cursor);
  return control;
}

// KIND ["text",] id, x, y, width, height [, style [, exstyle]]
Control ReadControl(TokenCursor& cursor, const ControlKind& kind) {
  Control control;
  control.style |= kind.style;
  control.classAtom = kind.classAtom;
  if (kind.hasText) {
    control.text = cursor.ExpectString("the control's text");
    cursor.ExpectComma();
  }
  control.id = static_cast<std::uint16_t>(cursor.ExpectNumber("a control id", 0xFFFF));
  cursor.ExpectComma();
  ReadRectangle(cursor, &control.x, &control.y, &control.width, &control.height);
  // The trailing parts go by position, so an extended style can only follow an ordinary one. To
  // give just the extended style, a script writes 0 for the first.
  if (!cursor.Accept(TokenKind::Comma)) return control;
  control.style |= ReadStyle(cursor);
  if (cursor.Accept(TokenKind::Comma)) control.exStyle = ReadStyle(cursor);
  return control;
}

// Tries CONTROL first, then each keyword of the table. When none fits, both ways out go through
// Fail, which must not return because there is no control to hand back.
Control ReadAnyControl(TokenCursor& cursor) {
  if (cursor.AcceptKeyword("CONTROL")) return ReadGenericControl(cursor);
  for (const ControlKind& kind : kControlKinds) {
    if (cursor.AcceptKeyword(kind.keyword)) return ReadControl(cursor, kind);
  }
  if (cursor.Peek().kind == TokenKind::Identifier) {
    cursor.Fail("unsupported control '" + cursor.Peek().text + "'");
  }
  cursor.Fail("expected a control or END");
}

void ReadFont(TokenCursor& cursor, Dialog& dialog) {
  dialog.hasFont = true;
  dialog.fontPointSize = static_cast<std::uint16_t>(cursor.ExpectNumber("a point size", 0xFFFF));
  cursor.ExpectComma();
  dialog.fontFace = cursor.ExpectString("a font face");
  // The classic template has room for only the size and the face, so further font values are
  // refused rather than silently dropped.
  if (cursor.Peek().kind == TokenKind::Comma) {
    cursor.Fail("font weight, italic and character set are not supported");
  }
}

// The statements between the dialog's rectangle and its BEGIN.
void ReadOptionalStatements(TokenCursor& cursor, Dialog& dialog) {
  // A flag rather than a test for an empty caption, so that CAPTION "" also gives the dialog a
  // title bar.
  bool hasCaption = false;
  // The statements may come in any order, and a repeated one overrides the earlier. The loop
  // leaves the BEGIN token for ReadDialog to consume.
  while (cursor.Peek().kind != TokenKind::Open) {
    if (cursor.AcceptKeyword("STYLE")) {
      dialog.style = ReadStyle(cursor);
    } else if (cursor.AcceptKeyword("EXSTYLE")) {
      dialog.exStyle = ReadStyle(cursor);
    } else if (cursor.AcceptKeyword("CAPTION")) {
      dialog.caption = cursor.ExpectString("the caption");
      hasCaption = true;
    } else if (cursor.AcceptKeyword("FONT")) {
      ReadFont(cursor, dialog);
    } else {
      cursor.Fail("expected STYLE, EXSTYLE, CAPTION, FONT or BEGIN");
    }
  }
  // These bits are added after the loop because a STYLE statement that comes after CAPTION or FONT
  // would overwrite them.
  if (hasCaption) dialog.style |= WS_CAPTION;
  if (dialog.hasFont) dialog.style |= DS_SETFONT;
}

// Each control must start on a four-byte boundary, so the padding comes before it and the last one
// has none after it. A button with the text "OK" takes 18 bytes of fixed fields, 4 of class, 6 of
// text and 2 of creation data, 30 in all, so the next control is preceded by two zero bytes.
void EncodeControl(const Control& control, Bytes& bytes) {
  AlignToDword(bytes);
  AppendDword(bytes, control.style);
  AppendDword(bytes, control.exStyle);
  AppendWord(bytes, control.x);
  AppendWord(bytes, control.y);
  AppendWord(bytes, control.width);
  AppendWord(bytes, control.height);
  AppendWord(bytes, control.id);
  // The marker tells the reader that a class number follows instead of a zero-terminated name.
  if (control.classAtom != 0) {
    AppendWord(bytes, host::kOrdinalMarker);
    AppendWord(bytes, control.classAtom);
  } else {
    AppendText(bytes, control.className);
  }
  AppendText(bytes, control.text);
  AppendWord(bytes, 0);  // no creation data
}

Bytes EncodeDialog(const Dialog& dialog) {
  Bytes bytes;
  AppendDword(bytes, dialog.style);
  AppendDword(bytes, dialog.exStyle);
  // The count precedes the controls, which is why the whole dialog is read before any of it is
  // encoded.
  AppendWord(bytes, static_cast<std::uint16_t>(dialog.controls.size()));
  AppendWord(bytes, dialog.x);
  AppendWord(bytes, dialog.y);
  AppendWord(bytes, dialog.width);
  AppendWord(bytes, dialog.height);
  AppendWord(bytes, 0);  // no menu
  AppendWord(bytes, 0);  // the dialog class
  AppendText(bytes, dialog.caption);
  // The style bit tells the reader whether font fields are present, so it decides here too, not
  // `hasFont`. A script that sets DS_SETFONT without a FONT statement gets size 0 and an empty
  // face, and the fields after them stay in place.
  if (dialog.style & DS_SETFONT) {
    AppendWord(bytes, dialog.fontPointSize);
    AppendText(bytes, dialog.fontFace);
  }
  for (const Control& control : dialog.controls) EncodeControl(control, bytes);
  return bytes;
}

}  // namespace

// The cursor must stand just behind the dialog's keyword, at the x of its rectangle.
Bytes ReadDialog(TokenCursor& cursor) {
  Dialog dialog;
  ReadRectangle(cursor, &dialog.x, &dialog.y, &dialog.width, &dialog.height);
  if (cursor.Peek().kind == TokenKind::Comma) cursor.Fail("a dialog help id is not supported");
  ReadOptionalStatements(cursor, dialog);
  cursor.Expect(TokenKind::Open, "BEGIN");
  while (!cursor.Accept(TokenKind::Close)) dialog.controls.push_back(ReadAnyControl(cursor));
  return EncodeDialog(dialog);
}

}  // namespace rc
