// The user list's lookup tables: for the nick, the exact share and the IP,
// a hash table from a text to the first of the rows that hold it, and
// through the rows a ring of all of them in display order.

#include "core/users/UserList.h"

namespace varnek {

std::string_view ShareAsSent(std::string_view exactShareCell) {
  return exactShareCell.substr(0, exactShareCell.find(' '));
}

UserColumn UserList::ColumnOf(Key key) {
  switch (key) {
    case kNickKey:
      return UserColumn::Username;
    case kShareKey:
      return UserColumn::ExactShareSize;
    case kIpKey:
    case kKeyCount:
      break;
  }
  return UserColumn::Ip;
}

std::string_view UserList::KeyText(Key key, std::string_view cell) {
  return key == kShareKey ? ShareAsSent(cell) : cell;
}

std::size_t UserList::FindBucket(Key key, std::string_view text, std::uint32_t hash) const {
  // The text is read from the row only when the hashes agree.
  return keys_[key].Find(hash, [&](const Bucket& bucket) { return KeyOf(key, bucket.first) == text; });
}

// The empty text is in no table: it is what every row made by $MyINFO lacks
// as its IP until its $UserIP comes (and every row made by $UserIP as its
// share), so each user of a login would join and leave its ring, and no
// detection asks for it. FirstRow finds it by a walk instead.
void UserList::Chain(Key key, SlotId slot) {
  const std::string_view text = KeyOf(key, slot);
  if (text.empty()) {
    return;
  }
  const std::uint32_t hash = HashOfText(text);
  const std::size_t found = FindBucket(key, text, hash);
  if (found != kNoBucket) {
    InsertInOrder(key, keys_[key].At(found), slot);
    return;
  }
  keys_[key].Insert(Bucket{hash, slot});
  LinkOf(key, slot) = Link{slot, slot};
}

// A new row of an unsorted list comes last, so the ring's last row is looked
// at first.
void UserList::InsertInOrder(Key key, Bucket& bucket, SlotId slot) {
  const SlotId first = bucket.first;
  const SlotId last = LinkOf(key, first).previous;
  SlotId before = slots_[last].order < slots_[slot].order ? last : RingPlace(key, first, slot);
  if (before == kNoSlot) {
    bucket.first = slot;  // the new first row goes between the last and the old first
    before = last;
  }
  const SlotId after = LinkOf(key, before).next;
  LinkOf(key, slot) = Link{before, after};
  LinkOf(key, before).next = slot;
  LinkOf(key, after).previous = slot;
}

// The row that a row which does not come last follows in its ring: the last
// of the ring's rows before it in display order, or none when it comes
// first. Three walks go in step and the first to arrive answers: back along
// the ring from its end, forward from its start, and back along the display
// rows. The last finds at once a text that most rows share (one IP behind a
// large NAT), where both ring walks are long; they in turn are short for a
// text few rows hold.
UserList::SlotId UserList::RingPlace(Key key, SlotId first, SlotId slot) const {
  const std::uint32_t order = slots_[slot].order;
  const std::string_view text = KeyOf(key, slot);
  SlotId back = LinkOf(key, first).previous;
  SlotId forward = first;
  auto row = static_cast<std::size_t>(RowOfOrder(order));
  for (;;) {
    if (slots_[back].order < order) {
      return back;
    }
    if (back == first) {
      return kNoSlot;
    }
    back = LinkOf(key, back).previous;

    if (slots_[forward].order > order) {
      return forward == first ? kNoSlot : LinkOf(key, forward).previous;
    }
    forward = LinkOf(key, forward).next;
    if (forward == first) {
      return LinkOf(key, first).previous;  // every row of the ring comes before it
    }

    if (row == 0) {
      return kNoSlot;
    }
    --row;
    if (KeyOf(key, rows_[row]) == text) {
      return rows_[row];
    }
  }
}

void UserList::Unchain(Key key, SlotId slot) {
  const std::string_view text = KeyOf(key, slot);
  if (text.empty()) {
    return;
  }
  const std::size_t found = FindBucket(key, text, HashOfText(text));
  if (found == kNoBucket) {
    return;
  }
  const Link link = LinkOf(key, slot);
  if (link.next == slot) {
    keys_[key].Erase(found);
    return;
  }
  LinkOf(key, link.previous).next = link.next;
  LinkOf(key, link.next).previous = link.previous;
  Bucket& bucket = keys_[key].At(found);
  if (bucket.first == slot) {
    bucket.first = link.next;
  }
}

void UserList::ChainAll(SlotId slot) {
  for (Key key : {kNickKey, kShareKey, kIpKey}) {
    Chain(key, slot);
  }
}

void UserList::UnchainAll(SlotId slot) {
  for (Key key : {kNickKey, kShareKey, kIpKey}) {
    Unchain(key, slot);
  }
}

// Rows in display order each join the end of their rings.
void UserList::RebuildKeys() {
  for (TextTable<Bucket>& table : keys_) {
    table.Clear();
  }
  for (SlotId slot : rows_) {
    ChainAll(slot);
  }
}

int UserList::FirstRow(Key key, std::string_view text) const {
  if (text.empty()) {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      if (KeyOf(key, rows_[row]).empty()) {
        return static_cast<int>(row);
      }
    }
    return -1;
  }
  const std::size_t found = FindBucket(key, text, HashOfText(text));
  if (found == kNoBucket) {
    return -1;
  }
  return RowOfOrder(slots_[keys_[key].At(found).first].order);
}

}  // namespace varnek
