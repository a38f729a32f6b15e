// Strict reading of the bodies the game posts. A daily access report is a JSON object with
// exactly the seven string members (idfa may be null), platform and accessType from their sets
// and cuid as 32 lowercase hexadecimal digits; an event batch is {"events": [...]} of 1 to 500
// events, each with a name, the user id, the Unix time and string parameters. Anything else is
// refused with a short reason and nothing of it is stored.
#pragma once

#include "server/Records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct Refusal {
  int status = 0;  // 0: accepted; else 400, 413 or 415
  std::string reason;
};

class RequestValidator {
 public:
  static constexpr size_t MAX_ACCESS_BODY = 4 * 1024;
  static constexpr size_t MAX_EVENTS_BODY = 1024 * 1024;
  static constexpr size_t MAX_EVENTS = 500;

  // The content type must be JSON; the body at most `maxBody` bytes.
  static Refusal CheckEnvelope(std::string_view contentType, size_t bodySize, size_t maxBody);

  static Refusal ReadAccess(std::string_view body, int64_t receivedAt, AccessRecord& record);
  static Refusal ReadEvents(std::string_view body, int64_t receivedAt, std::vector<EventRecord>& events);
};

}  // namespace server
