// The cross-promotion button: plays a short looping video of one of the publisher's other
// games, picked at random by weight, and opens that game's store page when pressed. Entries
// without a store link or a video are dropped from the list when the button is set up; with
// none left the button removes itself.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/AssetRef.h"
#include "platform/media/VideoPlayer.h"
#include "publisher/CPVideoList.h"

namespace publisher {

class CPButton : public engine::Component {
  SS_OBJECT(CPButton, engine::Component)

 public:
  CPButton();
  void Fields(engine::FieldVisitor& v) override;

  void stopPlayback();
  void linkToStore();
  void shuffleVideo();

  // Orders entries by weight, highest first; entries of equal weight keep their order.
  static void SortByWeight(std::vector<VideoAndUrl>& list);
  // Drops, with a warning each, the entries without an Android store link or a video.
  static void RemoveIncomplete(std::vector<VideoAndUrl>& list);

  // Designer data.
  engine::Ref<engine::VideoPlayer> _vp;
  engine::Asset<CPVideoList> _videoList;
  int _mediaIndex = 0;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationFocus(bool focused) override;

 private:
  CPVideoList* List() const;

  bool ready_ = false;
};

}  // namespace publisher
