#pragma once
// What a program needs beside its backend to run the game: the settings store in the data
// folder, the content records, and the engine systems in their frame order (input comes from the
// backend, then UI, tweens, physics, audio and, in the window, rendering). A program makes one
// after its backend and before the first scene; it destroys every object while the systems exist.
#include <memory>
#include <string>

namespace pf {
class AudioSystem;
class Engine;
class PhysicsWorld;
class RenderSystem;
class ServicePump;
class TweenSystem;
class UiSystem;
}  // namespace pf
class GameConfigSO;
class Prefs;
struct LevelContent;
struct ShellContent;
struct TowerunContent;
struct SnowbrawlContent;

namespace scenes {

enum class Device { Headless, Window };

// The content folder: $NUMROLL_CONTENT when set, else the tree's content/ the build came from.
std::string DefaultContentDir();
// Starts reading the content that takes longest (the level maps) on a thread, for the
// GameSystems made next from the same folder; the window does it while it opens.
void PrefetchContent(const std::string& contentDir = DefaultContentDir());

class GameSystems {
public:
    GameSystems(pf::Engine& engine, const std::string& dataFolder, Device device = Device::Headless,
                const std::string& contentDir = DefaultContentDir());
    ~GameSystems();
    GameSystems(const GameSystems&) = delete;
    GameSystems& operator=(const GameSystems&) = delete;

    static constexpr const char* kStoreFile = "settings.db";
    static constexpr const char* kConfigFile = "game_config.json";

    // False when a content file could not be read; Error() names the file, field and expectation.
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    static GameSystems* Current();
    GameConfigSO& Config() { return *config_; }
    ShellContent& Shell() { return *shell_; }
    LevelContent& Levels() { return *levels_; }
    TowerunContent& TowerunLevels() { return *towerun_; }
    SnowbrawlContent& Snowbrawl() { return *snowbrawl_; }

private:
    void FillSlots();

    pf::Engine& engine_;
    std::string error_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<GameConfigSO> config_;
    std::unique_ptr<ShellContent> shell_;
    std::unique_ptr<LevelContent> levels_;
    std::unique_ptr<pf::ServicePump> servicePump_;
    std::unique_ptr<TowerunContent> towerun_;
    std::unique_ptr<SnowbrawlContent> snowbrawl_;
    std::unique_ptr<pf::UiSystem> ui_;
    std::unique_ptr<pf::TweenSystem> tweens_;
    std::unique_ptr<pf::PhysicsWorld> physics_;
    std::unique_ptr<pf::AudioSystem> audio_;
    std::unique_ptr<pf::RenderSystem> render_;
};

}  // namespace scenes
