/*
 * Maps the three command ranks to their written names and back, both directions reading the same
 * kRankNames table, so a name is spelled in one place only.
 */
#include "core/model/CommandRank.h"

#include <array>
#include <utility>

#include "core/text/Ascii.h"

namespace varnek {
namespace {

constexpr std::array<std::pair<CommandRank, std::string_view>, 3> kRankNames = {{
    {CommandRank::Allowed, "allowed"},
    {CommandRank::Operator, "operator"},
    {CommandRank::Master, "master"},
}};

}  // namespace

std::string_view RankName(CommandRank rank) {
  for (const auto& [each, name] : kRankNames) {
    if (each == rank) {
      return name;
    }
  }
  // A rank absent from the table comes out as "allowed", the lowest.
  return "allowed";
}

std::optional<CommandRank> ParseRank(std::string_view name) {
  for (const auto& [rank, each] : kRankNames) {
    // Case is ignored for ASCII only, so "MASTER" and "Master" both give CommandRank::Master.
    if (AsciiEqualsIgnoreCase(each, name)) {
      return rank;
    }
  }
  return std::nullopt;
}

}  // namespace varnek
