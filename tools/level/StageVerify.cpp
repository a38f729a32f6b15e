// Playing the stages, the table, the ramp check and writing the expected values back.
#include "StageVerify.h"

#include "../stages/JsonLayout.h"
#include "../stages/StageRamp.h"
#include "game/bot/BotRun.h"
#include "platform/core/TextFormat.h"
#include "platform/data/JsonFile.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace level {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Indexed by what BotRun::GradeOf returns, so the order must follow the grade numbers and each
// grade needs an entry.
constexpr const char* kGradeTitles[] = {"Nothing", "Petty Thief", "Stealer", "Boss", "Godfather", "Grand Thief"};

// Rounds to one decimal: 12.34 becomes 123.4, then 123, then 12.3.
double Tenths(double v) { return std::round(v * 10.0) / 10.0; }

// The whole text must be a number: "12x" fails because parsing stops before the end, and empty
// text fails with an error code.
bool ParseInt(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string StageFile(const std::string& assets, int stage) {
  return (fs::path(assets) / "Stage" / (std::to_string(stage) + ".json")).string();
}

// Whether the stage's balance helper says the stage ships.
bool IsLive(const std::string& file) {
  std::optional<nlohmann::json> data = engine::ReadJsonFile(file);
  // Indexing a missing "components" adds a null to this local copy, which is not an array, so the
  // stage counts as not live.
  if (!data || !data->is_object() || !(*data)["components"].is_array()) return false;
  for (const auto& c : (*data)["components"]) {
    // The first StageHelper decides; without a "live" value it counts as not live.
    if (c.is_object() && c.value("type", "") == "StageHelper") return c.value("live", false);
  }
  return false;
}

class Progress {
 public:
  // Drawn only when stderr is a terminal, so redirected output gets no carriage returns.
  Progress(bool shown, int total) : shown_(shown && isatty(STDERR_FILENO)), total_(total) {}
  // Called before a run starts, so done_ counts the runs already over. With 10 of 40 done, 10 * 30
  // / 40 gives 7 marks. The trailing spaces cover the rest of a slightly longer previous line.
  void Step(int stage, const std::string& policy, uint64_t seed) {
    if (!shown_) return;
    constexpr int kWidth = 30;
    int filled = total_ > 0 ? done_ * kWidth / total_ : kWidth;
    std::fprintf(stderr, "\r[%-*s] %d/%d stage %d %s seed %llu   ", kWidth,
                 std::string(static_cast<size_t>(filled), '#').c_str(), done_, total_, stage, policy.c_str(),
                 static_cast<unsigned long long>(seed));
    ++done_;
  }
  void Clear() {
    // Blanks the bar's line before a table row is printed, as both streams may share one terminal.
    if (shown_) std::fprintf(stderr, "\r%*s\r", 80, "");
  }

 private:
  bool shown_;
  int total_;
  int done_ = 0;
};

void PrintHeader(std::FILE* out) {
  std::fprintf(out, "%5s %-7s %8s %6s %6s %5s %15s %-12s %5s %4s %7s  %s\n", "stage", "policy", "finished", "time",
               "thefts", "sales", "income (lo-hi)", "grade", "stars", "hits", "x real", "band");
}

void PrintRow(std::FILE* out, const StageRow& r, const std::optional<stages::RampBand>& band) {
  std::string finished = std::to_string(r.finished) + "/" + std::to_string(r.runs);
  std::string income = engine::Format("{0:F0} ({1:F0}-{2:F0})", r.income, r.incomeLow, r.incomeHigh);
  std::string bandText =
      band ? engine::Format("{0:F0}-{1:F0} die<={2:F0}%", band->incomeLow, band->incomeHigh, band->deathRate * 100.0f)
           : std::string("-");
  std::fprintf(out, "%5d %-7s %8s %6.1f %6.1f %5.1f %15s %-12s %5d %4.1f %7.0f  %s %s%s\n", r.stage, r.policy.c_str(),
               finished.c_str(), static_cast<double>(r.time), static_cast<double>(r.thefts),
               static_cast<double>(r.sales), income.c_str(), kGradeTitles[game::BotRun::GradeOf(r.income)],
               r.peakStarGrade, static_cast<double>(r.obstacleHits), r.speedUp, bandText.c_str(), r.verdict.c_str(),
               r.live ? "" : " (not live)");
  // Flushed per row, so results appear while later stages are still being played.
  std::fflush(out);
}

// The rows' runs summed up and judged against the band.
void Judge(StageRow& r, const std::optional<stages::RampBand>& band, bool loadErrors) {
  // The checks below run in order and the first that matches sets the verdict, so load errors hide
  // a bad income and too many deaths hide it too.
  r.ok = true;
  r.verdict = "ok";
  const float deathRate = r.runs > 0 ? static_cast<float>(r.died) / static_cast<float>(r.runs) : 0.0f;
  if (loadErrors) {
    r.verdict = "load errors";
  } else if (r.finished + r.died < r.runs) {
    // Some run neither finished nor died: with 5 runs, 3 finished and 1 dead, 4 is less than 5.
    r.verdict = "unfinished";
  } else if (!band) {
    r.verdict = "no band";
    // With no band there is nothing to compare, so the row stays ok.
    return;
  } else if (deathRate > band->deathRate + 1e-4f) {
    // The small tolerance keeps float rounding from failing a rate that equals the limit, such as
    // 1 death in 5 against 0.2.
    r.verdict = "DIES";
  } else if (r.finished > 0 && r.income < band->incomeLow) {
    // Income is judged only if a run finished, because only finished runs add to it.
    r.verdict = "LOW";
  } else if (r.finished > 0 && r.income > band->incomeHigh) {
    r.verdict = "HIGH";
  } else {
    return;
  }
  // A stage that is not live keeps its verdict in the table but does not fail the check.
  r.ok = !r.live;
}

StageRow PlayRow(const VerifyRequest& request, int stage, const game::BotPolicy& policy, Progress& progress,
                 bool& loadErrors) {
  StageRow row;
  row.stage = stage;
  row.policy = policy.name;
  row.live = IsLive(StageFile(request.assets, stage));
  double simulated = 0.0;
  double wall = 0.0;
  // Seeds are 1 to request.seeds, so the same request plays the same set of seeds again.
  for (int s = 1; s <= request.seeds; ++s) {
    const auto seed = static_cast<uint64_t>(s);
    progress.Step(stage, policy.name, seed);
    game::BotRunRequest run;
    run.stage = stage;
    run.policy = policy;
    run.seed = seed;
    run.assets = request.assets;
    if (!request.traces.empty()) {
      run.trace =
          (fs::path(request.traces) / engine::Format("stage-{0}-{1}-{2}.jsonl", stage, policy.name, s)).string();
    }
    game::BotRunRecord r = game::BotRun::Play(run);
    // Sticky: one run with errors marks the whole row, and later good runs do not clear it.
    loadErrors = loadErrors || r.errors > 0;
    ++row.runs;
    row.died += r.died ? 1 : 0;
    row.time += r.time;
    row.thefts += static_cast<float>(r.thefts);
    row.sales += static_cast<float>(r.sales);
    row.obstacleHits += static_cast<float>(r.obstacleHits);
    row.peakStars += r.peakStars;
    row.peakStarGrade = std::max(row.peakStarGrade, r.peakStarGrade);
    // Simulated seconds: frames times the length of one frame.
    simulated += static_cast<double>(r.frames) * static_cast<double>(run.dt);
    wall += r.wallSeconds;
    // Runs that did not finish still count towards time, thefts, sales, hits and stars, but not
    // towards income or its range.
    if (!r.finished) continue;
    // The first finished run sets both ends of the range, so this has to come before the count
    // goes up.
    row.incomeLow = row.finished == 0 ? r.income : std::min(row.incomeLow, r.income);
    row.incomeHigh = row.finished == 0 ? r.income : std::max(row.incomeHigh, r.income);
    ++row.finished;
    row.income += r.income;
  }
  // At least 1, so a request without seeds does not divide by zero.
  const auto runs = static_cast<float>(std::max(1, row.runs));
  row.time /= runs;
  row.thefts /= runs;
  row.sales /= runs;
  row.obstacleHits /= runs;
  row.peakStars /= runs;
  // Averaged over finished runs only: incomes of 100 and 200 from 3 runs give 150, while the time
  // is divided by 3.
  row.income /= static_cast<float>(std::max(1, row.finished));
  // How many times faster than real time the runs went: 120 simulated seconds in 2 give 60.
  row.speedUp = wall > 0.0 ? simulated / wall : 0.0;
  return row;
}

void WriteRow(const VerifyRequest& request, const StageRow& row, VerifyResult& result) {
  ExpectedValues values;
  values.time = Tenths(row.time);
  values.money = Tenths(row.income);
  // Graded from the rounded money, so the stored title agrees with the stored number even next to
  // a grade limit.
  values.moneyGrade = kGradeTitles[game::BotRun::GradeOf(static_cast<float>(values.money))];
  values.star = Tenths(row.peakStars);
  std::string error;
  const std::string file = StageFile(request.assets, row.stage);
  if (WriteExpected(file, values, error)) {
    result.messages.push_back("wrote the expected values of '" + file + "'");
  } else {
    // A failed write fails the whole result, but the remaining stages are still played.
    result.messages.push_back(error);
    result.ok = false;
  }
}

// The closing brace of the object opening at `open`, strings skipped; npos if there is none.
size_t ObjectEnd(const std::string& text, size_t open) {
  // Expects `open` to be at an opening brace, which brings the depth to 1. In {"a":{"b":"}"}} the
  // quoted brace is skipped, the next one lowers the depth from 2 to 1, and the last one reaches
  // 0.
  int depth = 0;
  bool inString = false;
  for (size_t i = open; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the character after a backslash, so an escaped quote does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth == 0) {
      return i;
    }
  }
  return std::string::npos;
}

}  // namespace

// Reads numbers and ranges split by commas: "1-3,7" gives 1, 2, 3, 7. Order and duplicates are
// kept. On failure the list may hold the parts read so far, so callers must check the result.
bool ParseStageList(const std::string& text, std::vector<int>& stages) {
  stages.clear();
  std::stringstream parts(text);
  std::string part;
  while (std::getline(parts, part, ',')) {
    size_t dash = part.find('-');
    int from = 0;
    int to = 0;
    // Without a dash, substr takes the whole part. "-3" fails here, as nothing stands before the
    // dash.
    if (!ParseInt(std::string_view(part).substr(0, dash), from)) return false;
    to = from;
    if (dash != std::string::npos && !ParseInt(std::string_view(part).substr(dash + 1), to)) return false;
    // Refuses stage 0 and backward ranges such as "5-3", and limits the span so a typing slip
    // cannot fill memory.
    if (from < 1 || to < from || to - from > 10000) return false;
    for (int s = from; s <= to; ++s) stages.push_back(s);
  }
  return !stages.empty();
}

// Works on the file's text and replaces just the helper object, so the rest of the file keeps its
// bytes and layout.
bool WriteExpected(const std::string& file, const ExpectedValues& values, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read '" + file + "'";
    return false;
  }
  std::stringstream read;
  read << in.rdbuf();
  std::string text = read.str();
  // The root's own components come before its children; the helper is the first one found.
  const std::string key = "\"type\": \"StageHelper\"";
  // A plain text search, so the spacing must match exactly, with one space after the colon.
  size_t at = text.find(key);
  // Takes the nearest brace before the key as the helper's start, which holds as long as no nested
  // object precedes "type" in it.
  size_t open = at == std::string::npos ? at : text.rfind('{', at);
  size_t close = open == std::string::npos ? open : ObjectEnd(text, open);
  // A step that found nothing passes npos on, and parsing reports bad text as a non-object instead
  // of throwing, so the one check below covers each of these cases.
  json helper = close == std::string::npos ? json() : json::parse(text.substr(open, close - open + 1), nullptr, false);
  if (!helper.is_object()) {
    error = "'" + file + "' has no balance helper (StageHelper) to store the expected values in";
    return false;
  }
  // The ordered JSON type keeps existing keys in place and appends new ones at the end.
  helper["expectedTime"] = values.time;
  helper["expectedMoney"] = values.money;
  helper["expectedMoneyGrade"] = values.moneyGrade;
  helper["expectedStar"] = values.star;
  // Laid out as the generator lays it out at that depth, so a generated stage stays generated.
  const size_t lineStart = text.rfind('\n', open);
  // The brace's column on its line: at column 4, with two spaces a level, the depth passed on is
  // 2.
  const size_t indent = open - (lineStart == std::string::npos ? 0 : lineStart + 1);
  std::string replaced;
  stages::Layout(helper, indent / 2, replaced);
  text.replace(open, close - open + 1, replaced);
  // Opening truncates the file, so the full new text has to be ready by now.
  std::ofstream outFile(file, std::ios::binary | std::ios::trunc);
  outFile << text;
  if (!outFile) {
    error = "cannot write '" + file + "'";
    return false;
  }
  return true;
}

// The ramp and policy names are checked before anything is played, so a wrong name is refused at
// once rather than after long runs.
VerifyResult Verify(const VerifyRequest& request, std::FILE* out) {
  VerifyResult result;
  std::string error;
  std::optional<stages::StageRamp> ramp = stages::StageRamp::Load(request.ramp, error);
  if (!ramp) {
    result.messages.push_back(error);
    return result;
  }
  std::vector<game::BotPolicy> policies;
  for (const std::string& name : request.policies) {
    std::optional<game::BotPolicy> policy = game::BotPolicy::ByName(name);
    if (!policy) {
      result.messages.push_back("no bot policy '" + name + "' (best or casual)");
      return result;
    }
    policies.push_back(*policy);
  }
  if (!request.traces.empty()) fs::create_directories(request.traces);
  result.ok = true;
  // The total counts single runs: 3 stages, 2 policies and 5 seeds make 30.
  Progress progress(request.progress, static_cast<int>(request.stages.size() * policies.size()) * request.seeds);
  PrintHeader(out);
  for (int stage : request.stages) {
    for (size_t p = 0; p < policies.size(); ++p) {
      // Fresh for each row, so one stage's load errors do not mark the next.
      bool loadErrors = false;
      StageRow row = PlayRow(request, stage, policies[p], progress, loadErrors);
      std::optional<stages::RampBand> band = ramp->Band(stage, row.policy);
      Judge(row, band, loadErrors);
      progress.Clear();
      PrintRow(out, row, band);
      result.ok = result.ok && row.ok;
      // Only the first policy in the request supplies expected values; a later one would overwrite
      // them in the same file. They are written whatever the verdict.
      if (request.write && p == 0) WriteRow(request, row, result);
      result.rows.push_back(row);
    }
  }
  return result;
}

}  // namespace level
