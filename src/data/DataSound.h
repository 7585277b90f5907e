#pragma once
#include <memory>
#include <string>

namespace rt {
class Sound;
class SoundChannel;
}  // namespace rt

// One sound being played: music or an effect, by linkage name and package. A sound that cannot
// be found plays nothing and never ends.
class DataSound {
 public:
  DataSound(std::string soundId, std::string swfFile, bool loop = false);
  ~DataSound();
  DataSound(const DataSound&) = delete;
  DataSound& operator=(const DataSound&) = delete;

  const std::string& soundId() const { return soundId_; }
  const std::string& swfFile() const { return swfFile_; }
  bool loop() const { return loop_; }

  double volume() const { return volume_; }
  // 0 to 1, heard at once on the playing channel.
  void setVolume(double volume);

  // Starts the sound from the resume position; does nothing without a sound or while playing.
  void play();
  // Keeps the position and the sound, so the next play resumes there.
  void pause();
  // Ends the sound for good: play does nothing afterwards.
  void stop();

  bool hasSound() const { return sound_ != nullptr; }
  bool isPlaying() const { return channel_ != nullptr; }
  // Where the sound is now while playing, else where the next play starts.
  double positionMs() const;

 private:
  void ended();

  std::string soundId_;
  std::string swfFile_;
  bool loop_;
  double volume_ = 1;
  std::shared_ptr<rt::Sound> sound_;
  std::shared_ptr<rt::SoundChannel> channel_;
  double resumeMs_ = 0;
};
