/*
 * Holds every control of the window in one store that is filled once, in the constructor, and
 * looks controls up by name. It also hands out the list behind a list view and passes change
 * notices to the registered listeners. Controls and lists live in deques, so the pointers kept by
 * the name index and by the list views stay valid while more are added. As a friend, Control can
 * reach the private Notify and ExcludeRadioSiblings.
 */
#include "core/model/ControlModel.h"

#include <algorithm>
#include <stdexcept>

namespace varnek {

void BuildControls(ControlModel& model);

ControlModel::ControlModel() {
  // The model is complete before any listener can be added, so notices raised while it is built
  // reach no one.
  BuildControls(*this);
}

Control& ControlModel::Add(ControlRow row) {
  // The name is copied because the row is moved into the new control on the next line.
  const std::string name = row.name;
  controls_.emplace_back(*this, std::move(row));
  Control& control = controls_.back();
  // A second control with the same name throws, and since this runs inside the constructor, no
  // model is ever finished with it.
  if (!byName_.emplace(name, &control).second) {
    throw std::logic_error("duplicate control name " + name);
  }
  return control;
}

void ControlModel::AddList(const std::string& listViewName) {
  // The list goes into a deque, so the pointer given to the list view survives later additions;
  // Get throws when no control has that name.
  lists_.emplace_back(listViewName);
  Get(listViewName).SetList(&lists_.back());
}

Control& ControlModel::Get(std::string_view name) {
  Control* control = Find(name);
  if (control == nullptr) {
    throw std::out_of_range("no control named " + std::string(name));
  }
  return *control;
}

const Control& ControlModel::Get(std::string_view name) const {
  return const_cast<ControlModel*>(this)->Get(name);
}

Control* ControlModel::Find(std::string_view name) {
  // The transparent hash and std::equal_to<> let a string_view search the map directly.
  auto hit = byName_.find(name);
  return hit == byName_.end() ? nullptr : hit->second;
}

namespace {

StringListModel& ListOf(const Control& listView) {
  StringListModel* list = listView.List();
  if (list == nullptr) {
    throw std::out_of_range(listView.Name() + " holds no list");
  }
  return *list;
}

}  // namespace

StringListModel& ControlModel::List(std::string_view listViewName) {
  return ListOf(Get(listViewName));
}

const StringListModel& ControlModel::List(std::string_view listViewName) const {
  return ListOf(Get(listViewName));
}

// Erase-remove drops every entry of this listener, duplicates included; a listener that was never
// added changes nothing.
void ControlModel::RemoveListener(Listener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void ControlModel::Notify(const Control& control, ControlFacet facet) {
  for (Listener* listener : listeners_) {
    listener->OnControlChanged(control, facet);
  }
}

void ControlModel::ExcludeRadioSiblings(const Control& checked) {
  // Only radio buttons that share the checked one's group and are checked are cleared, each
  // through SetChecked.
  for (Control& other : controls_) {
    if (&other != &checked && other.Kind() == ControlKind::RadioButton && other.RadioGroup() == checked.RadioGroup() &&
        other.Checked()) {
      other.SetChecked(false);
    }
  }
}

}  // namespace varnek
