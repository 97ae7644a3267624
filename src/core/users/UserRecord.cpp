/*
 * Packs a row's cell texts into one heap block: each cell is a variable-length size followed by
 * its bytes, in kColumnAt order, with the looked-up columns first. A row whose cells are all empty
 * keeps no block, and reading any of its cells gives the empty text. operator[] walks the sizes up
 * to the column's place. Views splits the whole block into views that live only as long as the
 * block. WithText builds a new block by copying the bytes around the changed entry, so a text that
 * views the old block stays readable until the copy is made.
 */
#include "core/users/UserRecord.h"

#include <array>
#include <cstring>

namespace varnek {
namespace {

// Seven bits a byte, low bits first; the high bit says another byte follows.
std::size_t LengthSize(std::size_t length) {
  // For a length of 300: since 300 >= 128, it shifts to 2 and the size becomes 2 bytes.
  std::size_t size = 1;
  while (length >= 0x80) {
    length >>= 7;
    ++size;
  }
  return size;
}

char* WriteLength(char* out, std::size_t length) {
  // For 300, this writes (300 & 0x7F) | 0x80, that is 172, and then 2.
  while (length >= 0x80) {
    *out++ = static_cast<char>((length & 0x7F) | 0x80);
    length >>= 7;
  }
  *out++ = static_cast<char>(length);
  return out;
}

// Reverses WriteLength: the bytes 172 and 2 give 44 | (2 << 7), that is 300.
const char* ReadLength(const char* in, std::size_t& length) {
  length = 0;
  int shift = 0;
  while (true) {
    const auto byte = static_cast<unsigned char>(*in++);
    length |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) {
      return in;
    }
    shift += 7;
  }
}

// The looked-up texts (nick, exact share, IP) come first in the block, so
// that a lookup reads one, two or three lengths to reach them.
constexpr std::array<std::size_t, kUserColumnCount> kColumnAt = {
    static_cast<std::size_t>(UserColumn::Username),    static_cast<std::size_t>(UserColumn::ExactShareSize),
    static_cast<std::size_t>(UserColumn::Ip),          static_cast<std::size_t>(UserColumn::ShareSize),
    static_cast<std::size_t>(UserColumn::Description), static_cast<std::size_t>(UserColumn::Tag),
    static_cast<std::size_t>(UserColumn::Mode),        static_cast<std::size_t>(UserColumn::ConnectionType),
    static_cast<std::size_t>(UserColumn::Status),      static_cast<std::size_t>(UserColumn::Email),
    static_cast<std::size_t>(UserColumn::UploadLimit),
};

// This is the inverse of kColumnAt: for each column it holds that column's place in the block, so
// Ip maps to place 2.
constexpr std::array<std::size_t, kUserColumnCount> kPlaceOf = [] {
  std::array<std::size_t, kUserColumnCount> place{};
  for (std::size_t i = 0; i < kColumnAt.size(); ++i) {
    place[kColumnAt[i]] = i;
  }
  return place;
}();

}  // namespace

UserCellTexts::UserCellTexts(const UserCells& cells) {
  std::size_t size = 0;
  bool empty = true;
  for (std::string_view cell : cells) {
    size += LengthSize(cell.size()) + cell.size();
    empty = empty && cell.empty();
  }
  // A row whose cells are all empty keeps texts_ null instead of holding a block of zero sizes.
  if (empty) {
    return;
  }
  // The bytes are left uninitialized; the loop below fills every one of them, because size counted
  // each size prefix and each text.
  texts_ = std::make_unique_for_overwrite<char[]>(size);
  char* out = texts_.get();
  for (std::size_t column : kColumnAt) {
    const std::string_view cell = cells[column];
    out = WriteLength(out, cell.size());
    if (!cell.empty()) {
      std::memcpy(out, cell.data(), cell.size());
    }
    out += cell.size();
  }
}

UserCellTexts& UserCellTexts::operator=(const UserCellTexts& other) {
  if (this != &other) {
    *this = UserCellTexts(other);
  }
  return *this;
}

std::string_view UserCellTexts::operator[](std::size_t column) const {
  if (!texts_) {
    return {};
  }
  // kPlaceOf.at throws std::out_of_range for a column past the array.
  const std::size_t place = kPlaceOf.at(column);
  const char* in = texts_.get();
  std::size_t length = 0;
  for (std::size_t i = 0;; ++i) {
    in = ReadLength(in, length);
    if (i == place) {
      return {in, length};
    }
    in += length;
  }
}

void UserCellTexts::Set(std::size_t column, std::string_view text) {
  *this = WithText(column, text);  // built before the old block goes
}

UserCellTexts UserCellTexts::WithText(std::size_t column, std::string_view text) const {
  const std::size_t place = kPlaceOf.at(column);
  // With no block or an empty text, the whole block is rebuilt from views, so emptying a row's
  // last cell leaves it with no block again.
  if (!texts_ || text.empty()) {
    UserCells cells = Views();
    cells[column] = text;
    return UserCellTexts(cells);
  }
  // The changed text's entry (its length and its bytes) and the block's end.
  const char* const block = texts_.get();
  const char* in = block;
  const char* entryStart = nullptr;
  const char* entryEnd = nullptr;
  for (std::size_t i = 0; i < kColumnAt.size(); ++i) {
    if (i == place) {
      entryStart = in;
    }
    std::size_t length = 0;
    in = ReadLength(in, length) + length;
    if (i == place) {
      entryEnd = in;
    }
  }
  // For example, with nick "ab" (1+2 bytes) and exact share "5 B" (1+3 bytes), changing the IP at
  // place 2 gives before = 7.
  const auto before = static_cast<std::size_t>(entryStart - block);
  const auto after = static_cast<std::size_t>(in - entryEnd);
  UserCellTexts changed;
  changed.texts_ = std::make_unique_for_overwrite<char[]>(before + LengthSize(text.size()) + text.size() + after);
  char* out = changed.texts_.get();
  std::memcpy(out, block, before);
  out = WriteLength(out + before, text.size());
  // The text may view the old block; that block still belongs to *this until the caller replaces
  // it.
  std::memcpy(out, text.data(), text.size());
  std::memcpy(out + text.size(), entryEnd, after);
  return changed;
}

UserCells UserCellTexts::Views() const {
  UserCells cells{};
  if (!texts_) {
    return cells;
  }
  const char* in = texts_.get();
  for (std::size_t column : kColumnAt) {
    std::size_t length = 0;
    in = ReadLength(in, length);
    // Each view points into texts_ and is valid only until the block is replaced or freed.
    cells[column] = std::string_view(in, length);
    in += length;
  }
  return cells;
}

}  // namespace varnek
