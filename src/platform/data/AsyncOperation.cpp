// Background scene loads: the worker reads and parses, the main thread builds and activates.
#include "platform/data/AsyncOperation.h"

#include "platform/data/JsonFile.h"
#include "platform/data/SceneManager.h"

#include <chrono>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// On the worker: no logging and no engine state, only the file.
std::optional<JsonDocument> ReadQuietly(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (std::optional<JsonDocument> plain = JsonDocument::ParseStrict(text.str())) return plain;
  nlohmann::json data = nlohmann::json::parse(text.str(), nullptr, false, true);
  if (data.is_discarded()) return std::nullopt;
  return JsonDocument(std::move(data));
}

}  // namespace

AsyncOperation::AsyncOperation(std::string path, std::string file)
    : path_(std::move(path)), file_(std::move(file)), reading_(std::async(std::launch::async, ReadQuietly, file_)) {}

AsyncOperation::~AsyncOperation() {
  if (reading_.valid()) reading_.wait();
}

bool AsyncOperation::IsRead() const {
  return !reading_.valid() || reading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

float AsyncOperation::Progress() const {
  if (done_) return 1.0f;
  return IsRead() ? 0.9f : 0.0f;
}

bool AsyncOperation::Poll() {
  if (done_ || !allowSceneActivation) return false;
  // Activation waits for the reading to end, so a run with fixed frame times activates in the
  // same frame however busy the machine is.
  Activate();
  return true;
}

void AsyncOperation::Activate() {
  done_ = true;
  std::optional<JsonDocument> data = reading_.get();
  // A file the worker could not read is read again here, so that its error is reported.
  if (!data) data = ReadJsonDocument(file_);
  if (data) SceneManager::Current().LoadSceneFrom(path_, file_, data->Root());
}

}  // namespace engine
