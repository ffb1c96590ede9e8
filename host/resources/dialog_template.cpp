/*
 * Turns the bytes of a dialog template into a DialogTemplate, reading them front to back.
 * ParseDialogTemplate takes the header, caption and optional font, then has ReadControl fill each
 * control through the same reader. Each read moves the position for the next, so the order of the
 * statements is the layout itself. The reader's ok() is asked after each control and at the end,
 * not after each field.
 */
#include "host/resources/dialog_template.h"

#include "host/resources/template_reader.h"
#include "platform/control_styles.h"

namespace host {

namespace {

std::u16string PredefinedClassName(WORD atom) {
  switch (atom) {
    case kButtonClassAtom:
      return u"Button";
    case kEditClassAtom:
      return u"Edit";
    case kStaticClassAtom:
      return u"Static";
    case kListBoxClassAtom:
      return u"ListBox";
    case kScrollBarClassAtom:
      return u"ScrollBar";
    case kComboBoxClassAtom:
      return u"ComboBox";
    default:
      // The empty name makes ReadControl refuse a control whose atom is not listed.
      return u"";
  }
}

// A class or a text: 0xFFFF and a number, or UTF-16 text.
std::u16string NameOrOrdinal(TemplateReader& reader, bool isClass) {
  if (reader.PeekWord() != kOrdinalMarker) return reader.Text();
  reader.Word();
  WORD number = reader.Word();
  return isClass ? PredefinedClassName(number) : std::u16string();
}

bool ReadControl(TemplateReader& reader, DialogControl* control) {
  // The texts before a control vary in length, so its start has to be rounded up to four bytes.
  reader.AlignToDword();
  control->style = reader.Dword();
  control->exStyle = reader.Dword();
  control->x = reader.Short();
  control->y = reader.Short();
  control->width = reader.Short();
  control->height = reader.Short();
  control->id = reader.Word();
  control->className = NameOrOrdinal(reader, true);
  control->text = NameOrOrdinal(reader, false);
  reader.Skip(reader.Word());  // creation data
  // A text given by number comes out empty and is accepted; an empty class is not.
  return reader.ok() && !control->className.empty();
}

}  // namespace

bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate* dialog) {
  TemplateReader reader(data, size);
  *dialog = DialogTemplate{};
  dialog->style = reader.Dword();
  dialog->exStyle = reader.Dword();
  WORD count = reader.Word();
  dialog->x = reader.Short();
  dialog->y = reader.Short();
  dialog->width = reader.Short();
  dialog->height = reader.Short();
  if (reader.Word() != 0 || reader.Word() != 0) return false;  // a menu or a class
  dialog->caption = reader.Text();
  if (dialog->style & DS_SETFONT) {
    dialog->fontPointSize = reader.Word();
    dialog->fontFace = reader.Text();
  }
  dialog->controls.resize(count);
  for (DialogControl& control : dialog->controls) {
    // On failure the dialog stays partly filled, so its contents count only when the answer is
    // true.
    if (!ReadControl(reader, &control)) return false;
  }
  return reader.ok();
}

}  // namespace host
