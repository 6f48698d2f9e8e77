// snowbrawlshots SHOT FILE: plays the Snowbrawl scene in a window up to one of its screens and
// writes a PNG of it. SHOT is home, match, result, revive, lose, reward or select. The docs'
// screenshots come from here (scripts run it under Xvfb, one shot a run, over a fresh data folder).
#include "autoplay/SnowbrawlAutoplay.h"
#include "data/DataManager.h"
#include "monetization/AdsManager.h"
#include "platform/services/AdNetwork.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"
#include "shell/MiniGameManager.h"
#include "shell/UIManager.h"
#include "snowbrawl/Bot.h"
#include "snowbrawl/CanvasEndGameSnowbrawl.h"
#include "snowbrawl/CanvasGameplaySnowbrawl.h"
#include "snowbrawl/CanvasHomeSnowbrawl.h"
#include "snowbrawl/CanvasReviveSnowbrawl.h"
#include "snowbrawl/GameManagerSnowbrawl.h"
#include "snowbrawl/LevelManagerSnowbrawl.h"
#include "snowbrawl/Player.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

bool Open(UICanvasID id) {
    UIManager* ui = UIManager::Ins();
    return ui && ui->IsUICanvasOpened(id);
}

// Runs `step` once a frame with the frames since the scene was up; when it answers true, the
// next frame is the picture.
class ShotDirector : public pf::Behaviour {
public:
    pf::SdlBackend* window = nullptr;
    std::string file;
    std::function<bool(int frame)> step;

protected:
    void OnLateUpdate() override {
        if (done_ || !UIManager::Ins()) return;
        // Past the ad start-up and its app-open ad, so the picture shows the game's screen.
        const AdsManager* ads = AdsManager::Ins();
        if (!ads || !ads->_isAdsSetupDone || pf::AdNetwork::Get().IsShowingFullScreen()) {
            quiet_ = 0;
            return;
        }
        if (++quiet_ < kQuietFrames) return;
        if (step(frame_++)) {
            done_ = true;
            window->ScreenshotAfter(file, 0.f);
        }
    }

private:
    static constexpr int kQuietFrames = 400;  // the app-open ad comes a little after the start-up
    int quiet_ = 0;
    int frame_ = 0;
    bool done_ = false;
};

// Presses start on the home screen once it is up; true once the match runs.
bool Started() {
    LevelManagerSnowbrawl* level = LevelManagerSnowbrawl::Instance.Get();
    if (level && level->IsPlaying()) return true;
    if (static bool pressed = false; !pressed && Open(UICanvasID::HomeSnowbrawl)) {
        UIManager::Ins()->GetUICanvas<CanvasHomeSnowbrawl>(UICanvasID::HomeSnowbrawl)->ButtonStart();
        pressed = true;
    }
    return false;
}

// Ends the running match with these scores (the player first).
void EndWith(int playerScore, int botScore) {
    GameManagerSnowbrawl* game = GameManagerSnowbrawl::Ins.Get();
    game->player->SetScore(playerScore);
    game->botActives[0]->SetScore(botScore);
    LevelManagerSnowbrawl::Instance.Get()->timeCounter = 0.01f;
}

std::function<bool(int)> Script(const std::string& shot) {
    const auto playing = [] { return Started(); };
    if (shot == "home") return [](int frame) { return frame > 60; };
    if (shot == "match") return [](int frame) { return frame > 60 * 9; };
    if (shot == "result" || shot == "reward")
        return [playing, shot, ended = false, continued = false, wait = 0](int) mutable {
            if (!ended && playing()) {
                EndWith(4, 2);
                ended = true;
            }
            if (shot == "result") return ended && Open(UICanvasID::EndGameSnowbrawl);
            if (!continued && Open(UICanvasID::EndGameSnowbrawl)) {
                UIManager::Ins()->GetUICanvas<CanvasEndGameSnowbrawl>(UICanvasID::EndGameSnowbrawl)->ButtonContinue();
                continued = true;
            }
            return continued && Open(UICanvasID::EndGameSnowbrawl2) && ++wait > 200;  // counted up
        };
    if (shot == "revive" || shot == "lose")
        return [playing, shot, ended = false, declined = false, wait = 0](int) mutable {
            if (!ended && playing()) {
                EndWith(1, 3);
                ended = true;
            }
            if (!Open(UICanvasID::ReviveSnowbrawl) && !declined) return false;
            if (shot == "revive") return ++wait > 100;  // the no-thanks button shows after 1.5 s
            if (!declined) {
                UIManager::Ins()->GetUICanvas<CanvasReviveSnowbrawl>(UICanvasID::ReviveSnowbrawl)->ButtonNoThanks();
                declined = true;
            }
            return Open(UICanvasID::EndGameSnowbrawl);
        };
    if (shot == "select")
        return [opened = false, wait = 0](int frame) mutable {
            if (frame < 30) return false;
            if (!opened) {
                // A player far enough in for both cards to be open.
                if (DataManager* data = DataManager::Ins()) data->gameData.level = 6;
                UIManager::Ins()->OpenUI(UICanvasID::SelectMiniGame);
                opened = true;
            }
            return ++wait > 40;
        };
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || !Script(argv[1])) {
        std::fprintf(stderr, "usage: snowbrawlshots home|match|result|revive|lose|reward|select FILE.png\n");
        return 2;
    }
    const std::string shot = argv[1];
    char pattern[] = "/tmp/numroll-shots-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string folder = pattern;
    int code = 1;
    {
        pf::Engine engine;
        pf::SdlBackend window(engine);
        if (window.Open({}) != pf::WindowOpen::Ok) {
            std::fprintf(stderr, "snowbrawlshots: %s\n", pf::SdlBackend::kNoDisplayMessage);
            return 1;
        }
        pf::Random::Seed(3);
        auto systems = std::make_unique<scenes::GameSystems>(engine, folder, scenes::Device::Window);
        if (!systems->Ok()) {
            std::fprintf(stderr, "snowbrawlshots: %s\n", systems->Error().c_str());
            return 1;
        }
        scenes::RegisterAll(engine);
        engine.LoadScene(scenes::kServicesPosition);
        engine.ProcessSceneLoads();
        pf::GameObject* host = pf::GameObject::Create("ShotDirector");
        pf::SurviveLoads(host);
        auto* director = host->AddComponent<ShotDirector>();
        director->window = &window;
        director->file = argv[2];
        director->step = Script(shot);
        if (shot == "select") {
            engine.LoadScene(std::string(ToString(Scene::Game)));
        } else {
            MiniGameManager::Instance.Get()->ChangeScene(Scene::Snowbrawl);
            if (shot == "match") {
                SnowbrawlAutoplay* bot = SnowbrawlAutoplay::Create(1);
                bot->quitWhenDone = false;
                bot->onMatch = [](const SnowbrawlAutoplayResult&) {};
            }
        }
        code = window.Run();
        systems.reset();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return code;
}
