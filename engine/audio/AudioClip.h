#pragma once
// Mono or stereo 16-bit PCM in memory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class AudioClip {
  public:
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples; // interleaved
    float length() const {
        return channels && sampleRate ? float(samples.size()) / channels / sampleRate : 0;
    }
    uint64_t version = 1;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

} // namespace velmora
