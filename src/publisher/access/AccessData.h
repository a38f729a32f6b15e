// The daily access record, posted as a JSON object with its members in this order.
#pragma once

#include <optional>
#include <string>

namespace publisher {

struct AccessData {
  std::string cc;
  std::string platform;
  std::string packageName;
  std::string cuid;
  std::string idfv;
  // None (written as null) when the user does not allow tracking.
  std::optional<std::string> idfa;
  std::string accessType;

  // The record as UTF-8 JSON: {"cc": ..., ..., "accessType": ...}.
  std::string ToJson() const;
};

}  // namespace publisher
