/*
 * Holds one window control's state in memory, starting from its ControlRow. Every setter stores a
 * value only when it differs from the current one and then tells the ControlModel which facet
 * changed. Value and text changes additionally run the control's reactions after that notice. Spin
 * edits and track bars are kept inside their row's range from construction on, and radio buttons
 * clear their siblings through the model.
 */
#include "core/model/Control.h"

#include <algorithm>

#include "core/model/ControlModel.h"
#include "core/text/Ascii.h"

namespace varnek {

Control::Control(ControlModel& model, ControlRow row)
    : model_(model),
      row_(std::move(row)),
      value_(row_.intValue),
      text_(row_.text),
      enabled_(row_.enabled),
      visible_(row_.visible) {
  // Clamped here too, so a row whose starting value lies outside its range never shows that value.
  if (row_.kind == ControlKind::SpinEdit || row_.kind == ControlKind::TrackBar) {
    value_ = Clamp(value_);
  }
}

int Control::Clamp(int value) const {
  // A row with minimum not below maximum (for example 0 and 0) has no range, and values pass
  // unchanged.
  if (row_.minimum >= row_.maximum) {
    return value;
  }
  return std::clamp(value, row_.minimum, row_.maximum);
}

void Control::SetChecked(bool checked) {
  if (Checked() == checked) {
    return;
  }
  value_ = checked ? 1 : 0;
  // Siblings are cleared before this control reports its change, so listeners see a single checked
  // button in the group.
  if (checked && row_.kind == ControlKind::RadioButton) {
    model_.ExcludeRadioSiblings(*this);
  }
  ValueChanged();
}

void Control::SetCheckedByOperator(bool checked) {
  // The operator's path may be vetoed by confirm_; a refused change leaves the value and raises no
  // notice.
  if (Checked() == checked || (confirm_ && !confirm_(checked))) {
    return;
  }
  SetChecked(checked);
}

void Control::SetValue(int value) {
  if (row_.kind == ControlKind::SpinEdit || row_.kind == ControlKind::TrackBar) {
    value = Clamp(value);
  }
  if (value_ == value) {
    return;
  }
  value_ = value;
  ValueChanged();
}

std::size_t Control::TypingLimit() const {
  // The limit is the larger of maxLength and the current length: with maxLength 10 and a
  // 14-character text already set, typing may keep all 14.
  if (row_.maxLength <= 0) {
    return 0;
  }
  return std::max(static_cast<std::size_t>(row_.maxLength), text_.size());
}

void Control::SetTypedText(std::string text) {
  const std::size_t limit = TypingLimit();
  if (limit > 0 && text.size() > limit) {
    text.resize(limit);
  }
  SetText(std::move(text));
}

void Control::SetText(std::string text) {
  if (text_ == text) {
    return;
  }
  text_ = std::move(text);
  ValueChanged();
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ != enabled) {
    enabled_ = enabled;
    Notify(ControlFacet::Enabled);
  }
}

void Control::SetVisible(bool visible) {
  if (visible_ != visible) {
    visible_ = visible;
    Notify(ControlFacet::Visible);
  }
}

void Control::SetCaption(std::string caption) {
  if (caption_ != caption) {
    caption_ = std::move(caption);
    Notify(ControlFacet::Caption);
  }
}

void Control::SetHint(std::string hint) {
  if (hint_ != hint) {
    hint_ = std::move(hint);
    Notify(ControlFacet::Hint);
  }
}

void Control::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  Notify(ControlFacet::Items);
}

void Control::ChooseItemByText(std::string_view text) {
  const auto item = std::find_if(items_.begin(), items_.end(), [text](const std::string& candidate) {
    return AsciiEqualsIgnoreCase(candidate, text);
  });
  if (item != items_.end()) {
    SetText(*item);
  } else {
    // An item is matched ignoring ASCII case and stored in the item's own spelling; an unmatched
    // text is kept as given, and an empty one falls back to the row's starting text.
    SetText(text.empty() ? row_.text : std::string(text));
  }
}

bool Control::AcceptsTypedChar(char c) const {
  constexpr char kBackspace = '\b';
  switch (row_.filter) {
    case TypedFilter::None:
      return true;
    case TypedFilter::NoBlankBarDollar:
      return c != ' ' && c != '|' && c != '$';
    case TypedFilter::NoBarDollar:
      return c != '|' && c != '$';
    case TypedFilter::NoBlank:
      return c != ' ';
    case TypedFilter::DigitsOnly:
      // Backspace must pass here, or digits once typed could not be deleted.
      return (c >= '0' && c <= '9') || c == kBackspace;
    case TypedFilter::TemplateUnlessRaw:
      // With the raw check box ticked any character passes; without one, "|" and "$" are refused.
      return (rawSwitch_ != nullptr && rawSwitch_->Checked()) || (c != '|' && c != '$');
  }
  return true;
}

void Control::ValueChanged() {
  // The model hears of the change before the reactions run, so a reaction reading other views
  // finds them already told.
  Notify(ControlFacet::Value);
  // Copy: a reaction may add reactions (it never should, but must not crash).
  const auto reactions = reactions_;
  for (const auto& reaction : reactions) {
    reaction();
  }
}

void Control::Notify(ControlFacet facet) {
  model_.Notify(*this, facet);
}

}  // namespace varnek
