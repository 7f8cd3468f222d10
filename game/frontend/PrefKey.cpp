#include "game/frontend/PrefKey.h"

#include "engine/prefs/PlayerPrefs.h"

namespace velmora::game {

int PrefKey::getInt() const {
    return PlayerPrefs::GetInt(std::string(key));
}
void PrefKey::setInt(int v) const {
    PlayerPrefs::SetInt(std::string(key), v);
}
std::string PrefKey::getString() const {
    return PlayerPrefs::GetString(std::string(key));
}
void PrefKey::setString(const std::string& v) const {
    PlayerPrefs::SetString(std::string(key), v);
}
bool PrefKey::exists() const {
    return PlayerPrefs::HasKey(std::string(key));
}

void PrefKey::writeFirstRun() const {
    if (type == PrefType::String)
        setString(std::string(firstRunText));
    else
        setInt(firstRun);
}

std::string PrefFamily::key(int a) const {
    return std::string(prefix) + std::to_string(a);
}
std::string PrefFamily::key(int a, int b) const {
    return std::string(prefix) + std::to_string(a) + std::string(middle) + std::to_string(b);
}
int PrefFamily::getInt(int a) const {
    return PlayerPrefs::GetInt(key(a));
}
int PrefFamily::getInt(int a, int b) const {
    return PlayerPrefs::GetInt(key(a, b));
}
void PrefFamily::setInt(int a, int v) const {
    PlayerPrefs::SetInt(key(a), v);
}
void PrefFamily::setInt(int a, int b, int v) const {
    PlayerPrefs::SetInt(key(a, b), v);
}

} // namespace velmora::game
