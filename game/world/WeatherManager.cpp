/*
 * Turns a weather index and a time index into scene state through the two look tables. Initialize
 * gathers the sun, the tree materials and the route's sky; weatherInit then may replace the sky,
 * and timeInit reads the outcome to decide on sun, trees and haze. The three share weatherIndex,
 * daySky_ and the global render settings, so timeInit must come last.
 */
#include "game/world/WeatherManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/drive/Game.h"
#include "game/drive/LevelManagement.h"
#include "game/frontend/MenuScript.h"
#include "game/route/BoundsManager.h"
#include "game/world/Lightning.h"
#include "game/world/NightLights.h"

#include <algorithm>

namespace velmora::game {

namespace {

// Works on a clone, so the route's own sky keeps its colours; without one a plain material stands
// in. The zenith goes into color and the horizon into emission.
MaterialPtr gradientSky(const MaterialPtr& like, const char* name, Color zenith, Color horizon) {
    MaterialPtr m = like ? like->clone() : Material::make(zenith, false);
    m->name = name;
    m->color = zenith;
    m->emission = horizon;
    return m;
}

// Shows an effect and starts its loop (a source on a hidden object does not play).
void showEffect(GameObject* effect) {
    if (!effect) return;
    effect->SetActive(true);
    if (auto* sound = effect->GetComponent<AudioSource>()) sound->Play();
}

} // namespace

void WeatherManager::Initialize() {
    dirLight = nullptr;
    if (GameObject* sun = GameObject::Find("Directional light")) dirLight = sun->GetComponent<Light>();
    if (Lightning* flashes = lightning()) flashes->setEnabled(false);
    // The trees share their materials ("Trees"); a material tinted by the last drive starts white.
    tree.clear();
    // Many renderers can hold the same material, so the search keeps each one in the list once.
    MeshRenderer::forEachInstance([this](MeshRenderer& r) {
        for (const MaterialPtr& m : r.materials)
            if (m && m->name == "Trees" && std::find(tree.begin(), tree.end(), m) == tree.end())
                tree.push_back(m);
    });
    setTreeGrey(255);
    RenderSettings::ambientLight = kStartAmbient;
    // The route's own distance haze stays on in clear weather: without it the far edge of the land
    // shows against the sky.
    if (GameObject* cam = GameObject::Find("Main Camera"))
        if (Transform* fog = cam->transform.Find("Fog")) fog->gameObject()->SetActive(false);
    // Must be taken before weatherInit replaces the sky: timeInit compares against it to tell
    // whether the sky is still the route's own.
    daySky_ = RenderSettings::skybox;
    RenderSettings::skyKind = SkyKind::Day;
    initialized = true;
}

void WeatherManager::weatherInit(int type) {
    // A forced value wins over both sources: with forcedWeather 4 and type 1 the result is 4 and
    // the career table is not read.
    weatherIndex = forcedWeather ? forcedWeather
                   : type == 1   ? LevelManagement::weather[LevelManagement::tier][LevelManagement::scenario]
                                 : MenuScript::weatherCount;
    // Hidden before the range check, so an index outside 0-5 also ends with neither effect
    // showing.
    if (Rain) Rain->SetActive(false);
    if (Storm) Storm->SetActive(false);
    if (weatherIndex < 0 || weatherIndex > 5) return;
    const WeatherLook& w = kWeatherLooks[weatherIndex];
    if (w.skyDome) {
        RenderSettings::skybox = gradientSky(daySky_, "Cloud sky", kCloudZenith, kCloudHorizon);
        // The sun stands behind the clouds: its light, no disc.
        RenderSettings::skybox->SetFloat("sunDisc", 0);
    }
    if (w.fog) {
        RenderSettings::fog = true;
        RenderSettings::fogMode = FogMode::Exponential;
        RenderSettings::fogDensity = w.fogDensity;
    }
    if (weatherIndex == 4 || weatherIndex == 5) {
        GameObject* effect = (weatherIndex == 4 ? Rain : Storm).get();
        if (weatherIndex == 5)
            if (Lightning* flashes = lightning()) flashes->setEnabled(true);
        showEffect(effect);
        if (Game::boundsManager) Game::boundsManager->rainDomeFlag = true;
        Transform* near = effect ? effect->transform.Find("FX_Rain2") : nullptr;
        overheadRain = near ? near->gameObject() : nullptr;
    }
}

Lightning* WeatherManager::lightning() const {
    return dirLight ? dirLight->GetComponent<Lightning>() : nullptr;
}

void WeatherManager::timeInit(int type) {
    timeIndex = forcedTime  ? forcedTime
                : type == 1 ? LevelManagement::time[LevelManagement::tier][LevelManagement::scenario]
                            : MenuScript::timeCount;
    // Runs before the early return, so an index that sets nothing else still switches the night
    // lights off.
    NightLights::apply(timeIndex == 5);
    if (timeIndex < 0 || timeIndex > 5 || !kTimeLooks[timeIndex].sets) return;
    const TimeLook& t = kTimeLooks[timeIndex];
    // Replaces only the angle about x; the sun keeps its other two angles.
    auto setSun = [this](float angle, float intensity) {
        if (!dirLight) return;
        Vector3 e = dirLight->transform().eulerAngles();
        e.x = angle;
        dirLight->transform().setEulerAngles(e);
        dirLight->intensity = intensity;
    };
    const bool night = timeIndex == 5;
    setSun(t.sunAngle, t.sunIntensity);
    if (dirLight) dirLight->color = t.sunColor;
    if (t.treeGrey >= 0 && !night) setTreeGrey(t.treeGrey);
    // Clouds dim the day's sun and the trees; night below overrides both.
    const bool dull = weatherIndex >= 0 && weatherIndex <= 5 && kWeatherLooks[weatherIndex].dullSun;
    // Overcast at 18:00 first gets intensity 0.4 and grey 200, then 0.3 and 70 here, while the
    // angle stays 180. Fog is not dull but has replaced the sky, so it takes neither branch.
    if (dull) {
        if (dirLight) {
            dirLight->intensity = kDullSunIntensity;
            dirLight->color = kCloudSunColor;
        }
        setTreeGrey(kDullTreeGrey);
    } else if (t.skyHorizon.a > 0 && RenderSettings::skybox == daySky_ && daySky_) {
        // A low sun colours the clear sky's horizon and the haze before the far land.
        RenderSettings::skybox = gradientSky(daySky_, "Evening sky", daySky_->color, t.skyHorizon);
        Color& haze = RenderSettings::fogColor;
        // Moves each channel 60% of the way to the horizon: 0.5 towards 0.9 gives 0.74. Alpha is
        // kept.
        haze = Color(haze.r + (t.skyHorizon.r - haze.r) * 0.6f, haze.g + (t.skyHorizon.g - haze.g) * 0.6f,
                     haze.b + (t.skyHorizon.b - haze.b) * 0.6f, haze.a);
    }
    if (night) {
        // Repeated because a dull sky has just lowered the intensity to 0.3; this brings back the
        // night's 0.4.
        setSun(t.sunAngle, t.sunIntensity);
        // The haze and the fog are dark at night, not lit grey.
        RenderSettings::fogColor = kNightFogColor;
        setTreeGrey(t.treeGrey);
        RenderSettings::skybox = gradientSky(daySky_, "Night sky", kNightZenith, kNightHorizon);
        RenderSettings::skyKind = SkyKind::Night;
    }
}

void WeatherManager::AdjustTreeBrightness(int index) {
    switch (index) {
    case 0:
        setTreeGrey(kDullTreeGrey);
        break;
    case 4:
        setTreeGrey(kTimeLooks[4].treeGrey);
        break;
    case 5:
        setTreeGrey(kTimeLooks[5].treeGrey);
        break;
    default:
        break;
    }
}

// Clamping comes before the cast, which would wrap 256 to 0. A grey of -1 would turn the trees
// black here, so callers must filter out that "keep" value first.
void WeatherManager::setTreeGrey(int grey) {
    const auto g = static_cast<uint8_t>(std::clamp(grey, 0, 255));
    for (const MaterialPtr& m : tree)
        if (m) m->color = Color::bytes(g, g, g, 255);
}

} // namespace velmora::game
