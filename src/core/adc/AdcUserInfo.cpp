#include "core/adc/AdcUserInfo.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "core/adc/AdcText.h"

namespace varnek {
namespace {

constexpr std::size_t kFieldCount = AdcUserInfo::kKeptFields.size();

std::optional<std::size_t> KeptFieldIndex(std::string_view name) {
  const auto* hit = std::find(AdcUserInfo::kKeptFields.begin(), AdcUserInfo::kKeptFields.end(), name);
  if (hit == AdcUserInfo::kKeptFields.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(hit - AdcUserInfo::kKeptFields.begin());
}

// A number ADC sends only in decimal digits; nothing for anything else or a
// value past 64 bits.
std::optional<std::uint64_t> DecimalValue(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || text.front() == '-' || text.front() == '+') {
    return std::nullopt;
  }
  return value;
}

// The client's name and version for the tag. Clients that send no AP put
// both into VE as "name version" ("ncdc 1.23.1", "++ 0.868"): the version is
// the last word. A VE of one word is a name without a version.
std::pair<std::string_view, std::string_view> ApplicationOf(std::string_view application, std::string_view version) {
  if (!application.empty()) {
    return {application, version};
  }
  const std::size_t space = version.rfind(' ');
  if (space == std::string_view::npos) {
    return {version, {}};
  }
  return {version.substr(0, space), version.substr(space + 1)};
}

// Active when the client takes TCP connections (TCP4 or TCP6 among the
// features in SU); ADC knows no proxy mode.
std::string_view ModeOf(std::string_view supports) {
  std::string_view rest = supports;
  while (!rest.empty()) {
    const std::size_t comma = std::min(rest.find(','), rest.size());
    const std::string_view feature = rest.substr(0, comma);
    if (feature == "TCP4" || feature == "TCP6") {
      return "A";
    }
    rest.remove_prefix(std::min(comma + 1, rest.size()));
  }
  return "P";
}

std::string_view CountOrZero(std::string_view count) {
  return count.empty() ? std::string_view("0") : count;
}

}  // namespace

std::string_view AdcUserInfo::ValueAt(std::size_t field) const {
  const std::uint32_t begin = field == 0 ? 0 : valueEnds_[field - 1];
  return std::string_view(values_).substr(begin, valueEnds_[field] - begin);
}

std::string_view AdcUserInfo::Value(std::string_view name) const {
  const std::optional<std::size_t> field = KeptFieldIndex(name);
  return field ? ValueAt(*field) : std::string_view();
}

bool AdcUserInfo::Merge(std::string_view infParameters) {
  // The values this INF sends for kept fields, still escaped. A field sent
  // twice in one INF keeps its first value.
  std::array<std::optional<std::string_view>, kFieldCount> sent{};
  bool anyKept = false;
  AdcParameters walk(infParameters);
  std::string_view parameter;
  while (walk.Next(parameter)) {
    if (!IsNamedParameter(parameter)) {
      continue;  // an INF has only named parameters: a stray word means nothing
    }
    const std::optional<std::size_t> field = KeptFieldIndex(parameter.substr(0, 2));
    if (field && !sent[*field]) {
      sent[*field] = parameter.substr(2);
      anyKept = true;
    }
  }
  if (!anyKept) {
    return true;
  }
  std::string values;
  values.reserve(values_.size() + infParameters.size());
  std::array<std::uint32_t, kFieldCount> ends{};
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    if (!sent[field]) {
      values += ValueAt(field);
    } else if (!AppendAdcUnescaped(values, *sent[field])) {
      return false;
    }
    ends[field] = static_cast<std::uint32_t>(values.size());
  }
  values_ = std::move(values);
  valueEnds_ = ends;
  BuildTexts();
  return true;
}

// The tag in the form NMDC clients write it, "<ncdc V:1.23.1,M:P,H:1/0/0,S:10>",
// so that tag patterns written for NMDC hubs match ADC users alike. Hub
// counts and slots not announced count as 0; without a client name there is
// no tag, as for an NMDC hub's own bots.
void AdcUserInfo::BuildTexts() {
  const auto [name, version] = ApplicationOf(Value("AP"), Value("VE"));
  std::string hubs;
  hubs.append(CountOrZero(Value("HN"))).append("/").append(CountOrZero(Value("HR")));
  hubs.append("/").append(CountOrZero(Value("HO")));
  texts_.clear();
  if (!name.empty()) {
    texts_.append("<").append(name);
    if (!version.empty()) {
      texts_.append(" V:").append(version);
    }
    texts_.append(",M:").append(ModeOf(Value("SU"))).append(",H:").append(hubs);
    texts_.append(",S:").append(CountOrZero(Value("SL"))).append(">");
  }
  tagEnd_ = static_cast<std::uint32_t>(texts_.size());
  texts_ += hubs;
  hubsEnd_ = static_cast<std::uint32_t>(texts_.size());
  // US is bytes a second; NMDC's limit is whole KiB a second. Clients that
  // do not know their speed send 0, which is no limit.
  const std::optional<std::uint64_t> bytesPerSecond = DecimalValue(Value("US"));
  if (bytesPerSecond && *bytesPerSecond != 0) {
    texts_ += std::to_string(*bytesPerSecond / 1024);
  }
}

MyInfoFields AdcUserInfo::Fields() const {
  const std::string_view texts(texts_);
  const std::string_view away = Value("AW");
  return MyInfoFields{
      .nick = Value("NI"),
      // ADC's share field may be left out for nothing shared.
      .share = CountOrZero(Value("SS")),
      .description = Value("DE"),
      .tag = texts.substr(0, tagEnd_),
      .hubs = texts.substr(tagEnd_, hubsEnd_ - tagEnd_),
      .mode = ModeOf(Value("SU")),
      .connection = {},
      .email = Value("EM"),
      .limit = texts.substr(hubsEnd_),
      .status = static_cast<std::uint8_t>(away.empty() || away == "0" ? 1 : 3),
  };
}

std::string_view AdcUserInfo::Ip() const {
  const std::string_view ipv4 = Value("I4");
  return ipv4.empty() ? Value("I6") : ipv4;
}

bool AdcUserInfo::IsOperator() const {
  constexpr std::uint64_t kBotAndRegistered = 1 | 2;
  const std::optional<std::uint64_t> type = DecimalValue(Value("CT"));
  return type && (*type & ~kBotAndRegistered) != 0;
}

}  // namespace varnek
