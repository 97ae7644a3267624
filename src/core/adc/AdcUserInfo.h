#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/users/MyInfoFields.h"

namespace varnek {

// What one user of an ADC hub has announced in his INFs, and the same in the
// shape of an NMDC $MyINFO, which the detections and the user list read.
//
// An ADC hub sends a user's whole INF once and then only the fields that
// changed, so the fields are kept and each later INF merged in. Only the
// fields that this program reads are kept (a big hub's login holds tens of
// thousands of users): their values, unescaped, back to back in one string.
class AdcUserInfo {
 public:
  // Merges the parameters of one INF (the text after its SID). A field sent
  // empty is removed, as ADC says; fields this program does not read are
  // skipped. Returns false, and keeps every field as it was, when a value
  // holds an escape that ADC does not define.
  bool Merge(std::string_view infParameters);

  // The fields as a $MyINFO would give them; the views live until the next
  // Merge. What ADC lacks: the connection is empty (ADC announces speeds,
  // and US is read as the upload limit instead) and the status byte is
  // NMDC's "normal" (1), or "away" (3) while AW is set.
  MyInfoFields Fields() const;

  // A kept field's value ("NI", "CT", ...), unescaped; empty when the user
  // has not announced it or it is not kept.
  std::string_view Value(std::string_view name) const;
  std::string_view Cid() const { return Value("ID"); }
  // The IPv4 address, or the IPv6 one when there is none.
  std::string_view Ip() const;
  // An operator, super user, hub owner or the hub itself (the CT bits 4 and
  // above); bot (1) and registered (2) alone are none.
  bool IsOperator() const;

  // The kept fields, in the order of their values.
  static constexpr std::array<std::string_view, 17> kKeptFields = {"ID", "NI", "DE", "EM", "SS", "SL", "HN", "HR", "HO",
                                                                   "I4", "I6", "US", "SU", "AP", "VE", "CT", "AW"};

 private:
  std::string_view ValueAt(std::size_t field) const;
  void BuildTexts();

  std::string values_;
  std::array<std::uint32_t, kKeptFields.size()> valueEnds_{};
  // The texts made from several fields, back to back: tag, hubs, limit.
  std::string texts_;
  std::uint32_t tagEnd_ = 0;
  std::uint32_t hubsEnd_ = 0;
};

}  // namespace varnek
