#pragma once
// The analytics wrapper: starts the analytics service, fetches the remote flags once per start
// and copies them into the ad facade, and offers one operation per event so that gameplay and
// screens never build events themselves. Most events stay out of debug builds; the mediation
// wrapper's "ad_impression_vexo" and every attribution event are always sent.
//
// A persistent service: the first instance keeps itself across scene loads.
#include "monetization/ImpressionData.h"
#include "platform/core/Component.h"

#include <string>

class AnalyticsManager : public pf::Behaviour {
public:
    static AnalyticsManager* Ins();

    bool analyticsReady = false;
    bool analyticsIniting = false;   // true from creation until the dependency check answers
    bool is_remote_config_done = false;
    bool is_remote_config_success = false;

    // Reads the remote flags into the ad facade, in the order of the table; an error stops the
    // reading where it happened.
    void RefrectProperties();
    // Sets "retent_type" and "days_played" from the facade's counters (outside debug builds).
    void OnSetUserProperty();

    // --- events ----------------------------------------------------------------------------------
    static void start_loading();
    static void end_loading(float duration);
    static void level_start(const std::string& level);
    static void level_complete(const std::string& level, int timeplayed);
    static void level_fail(const std::string& level, int failcount);
    static void level_check_point_start(const std::string& label);
    static void level_check_point_end(const std::string& label);
    static void level_check_point_start_1(const std::string& label);
    static void level_check_point_end_1(const std::string& label);
    static void level_check_point_start_2(const std::string& label);
    static void level_check_point_end_2(const std::string& label);
    static void g_game_start(const std::string& level, const std::string& char_skin, const std::string& ball_skin);
    static void g_game_end(const std::string& level, const std::string& status, const std::string& duration,
                           const std::string& char_skin, const std::string& ball_skin);
    static void g_game_start_1(const std::string& level);
    static void g_game_end_1(const std::string& level, const std::string& status);
    static void g_game_start_2(const std::string& level);
    // `kind` is "start_level", "income", "power" or "shield", with "_ads" when paid by a video.
    static void g_upgrade(const std::string& kind, const std::string& levelReached);
    static void player_reach_end(const std::string& level);
    static void unlock_character(const std::string& character);
    static void unlock_alpha_with_cash(int money);
    static void unlock_alpha_with_ads(int money);
    static void ads_reward_click(const std::string& placement);
    static void ads_reward_show(const std::string& placement);
    static void ads_reward_complete(const std::string& placement);
    static void ads_reward_fail(const std::string& placement, const std::string& errormsg);
    static void ads_inter_load();
    static void ads_inter_click();
    static void ads_inter_show_placement(const std::string& placement);
    static void ads_inter_show();
    static void ads_inter_missing(const std::string& placement);
    static void ads_inter_fail(const std::string& errormsg);
    static void ADS_RevenuePain(const ImpressionData& data);
    // Every revenue notification of every unit; not skipped in debug builds.
    static void ad_impression_vexo(const std::string& source, const std::string& unit,
                                   const std::string& format, double value);

    // The checkpoint label of a level: "0" + level below 10, the level itself for multiples of 5
    // from 10 on, and no label (empty) for the others.
    static std::string CheckPointEndLabel(int level);

    // The mediation vendor's name, as the revenue events write it.
    static std::string VendorLower();
    static std::string VendorCapitalised();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    pf::Routine StartService();
    pf::Routine Fetch();
};
