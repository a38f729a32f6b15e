// The end of a headless run. Such a run goes far faster than real time while the network keeps
// real time, so at its last frame it waits (bounded by the HTTP client's timeouts) for the
// daily access report and the analytics batch in flight, and sends what the run logged since
// the last batch: the trace then always shows their outcome and the server has what was sent.
#pragma once

namespace publisher {

class ReportDrain {
 public:
  static void AtLastFrame();
};

}  // namespace publisher
