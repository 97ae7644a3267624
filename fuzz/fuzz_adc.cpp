// An ADC hub's lines on arbitrary input: cutting a line, merging a user's INF
// into what he announced before, and the login. The parts of a message are
// views of the line itself; a merge that succeeds leaves a tag in NMDC's form
// or none; a merge that fails changes nothing; escaping and unescaping give
// the text back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "core/adc/AdcLogin.h"
#include "core/adc/AdcText.h"
#include "core/adc/AdcUserInfo.h"

namespace {

using varnek::fuzz::Fail;

// Hashing is not under test here: every input hashes to its length.
class LengthHash final : public varnek::TigerHash {
 public:
  Digest Hash(std::string_view bytes) const override {
    Digest digest{};
    digest[0] = static_cast<std::uint8_t>(bytes.size());
    return digest;
  }
};

void CheckPiece(std::string_view input, std::string_view name, std::string_view part) {
  const bool inside = part.data() >= input.data() && part.data() + part.size() <= input.data() + input.size();
  if (!part.empty() && !inside) {
    Fail(std::string(name) + " is not a piece of the line: " + std::string(part));
  }
}

void CheckMerge(varnek::AdcUserInfo& user, std::string_view parameters) {
  const std::string tagBefore(user.Fields().tag);
  const std::string nickBefore(user.Fields().nick);
  if (!user.Merge(parameters)) {
    if (user.Fields().tag != tagBefore || user.Fields().nick != nickBefore) {
      Fail("a refused INF changed the user");
    }
    return;
  }
  const std::string_view tag = user.Fields().tag;
  if (!tag.empty() && (tag.front() != '<' || tag.back() != '>' || tag.find(",M:") == std::string_view::npos)) {
    Fail("tag not in NMDC's form: " + std::string(tag));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (varnek::AdcUnescape(varnek::AdcEscape(input)) != std::string(input)) {
    Fail("escaping does not come back");
  }
  const auto message = varnek::ParseAdcMessage(input);
  if (!message) {
    return 0;
  }
  CheckPiece(input, "command", message->command);
  CheckPiece(input, "source", message->source);
  CheckPiece(input, "target", message->target);
  CheckPiece(input, "features", message->features);
  CheckPiece(input, "parameters", message->parameters);

  // The same parameters twice: once new, once over what they announced.
  varnek::AdcUserInfo user;
  CheckMerge(user, message->parameters);
  CheckMerge(user, message->parameters);

  const LengthHash tiger;
  varnek::AdcLogin login(
      varnek::AdcLoginSettings{.nick = "Guard", .password = "secret", .pid = "AAAQEAYEAUDAOCAJBIFQYDIOB4IBCEQTCQKRMFY"},
      tiger);
  for (const char* line : {"ISID AAAB", "IGPA TRUUONRI65IN6BDNUV2WG5JOU3PXKLU66T4ZJ2I"}) {
    const varnek::AdcLoginResult result = login.Handle(*varnek::ParseAdcMessage(line));
    if (result.outcome != varnek::AdcLoginOutcome::None) {
      Fail("the fixed login lines were not taken");
    }
  }
  const varnek::AdcLoginResult result = login.Handle(*message);
  if (!result.send.empty() && result.send.back() != '\n') {
    Fail("a line to send without its end: " + result.send);
  }
  return 0;
}
