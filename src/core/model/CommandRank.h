#pragma once

#include <optional>
#include <string_view>

namespace varnek {

// Who sends a bot command, lowest first. An allowed user is a nick of the
// allowed users list who is no operator; an operator is one the hub's
// $OpList names; a master is an operator whose nick the master operators
// list matches. A command needs a rank; a sender below it is refused.
enum class CommandRank { Allowed, Operator, Master };

// The rank as Varnek.ini and the replies write it: "allowed", "operator",
// "master".
std::string_view RankName(CommandRank rank);
// The rank a name stands for, in any ASCII case; nothing for another text.
std::optional<CommandRank> ParseRank(std::string_view name);

}  // namespace varnek
