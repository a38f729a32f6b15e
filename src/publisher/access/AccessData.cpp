// The access record's JSON form.
#include "publisher/access/AccessData.h"

#include <nlohmann/json.hpp>

namespace publisher {

// Fills an insertion-ordered JSON object, so the members are written in the order assigned here;
// an empty idfa stays in the text as null.
std::string AccessData::ToJson() const {
  nlohmann::ordered_json json;
  json["cc"] = cc;
  json["platform"] = platform;
  json["packageName"] = packageName;
  json["cuid"] = cuid;
  json["idfv"] = idfv;
  json["idfa"] = idfa ? nlohmann::ordered_json(*idfa) : nlohmann::ordered_json(nullptr);
  json["accessType"] = accessType;
  return json.dump();
}

}  // namespace publisher
