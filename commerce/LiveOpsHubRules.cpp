/*
 * Decides which events a hub tab lists and which text a refused action shows. Both functions are
 * pure: they read only their arguments and keep no state, so they can be called in any order.
 * Codes, kinds and tabs are matched as exact text, apart from one code that is matched by its
 * beginning.
 */
#include "commerce/LiveOpsHubRules.h"

namespace LiveOpsHubRules {

QString failure_message(Action action, const QString &error) {
    // The action is chosen before the code, so a code known to one action gets the general text
    // under another: ALREADY_CLAIMED has its own text for a chest but not for claim_all.
    switch (action) {
    case Action::mission_swap:
        if (error == u"REROLL_ALREADY_USED")
            return QStringLiteral(
                "امروز قبلاً از تعویض رایگان استفاده کرده‌اید.");
        if (error == u"NO_ALTERNATIVE_AVAILABLE")
            return QStringLiteral("ماموریت جایگزینی در دسترس نیست.");
        return QStringLiteral("تعویض ماموریت ممکن نشد.");
    case Action::chest_claim:
        if (error == u"SCORE_NOT_REACHED")
            return QStringLiteral("هنوز امتیاز کافی برای این صندوق را ندارید.");
        if (error == u"ALREADY_CLAIMED")
            return QStringLiteral("این صندوق قبلاً دریافت شده است.");
        return QStringLiteral("دریافت صندوق ممکن نشد.");
    case Action::claim_all:
        if (error == u"NOTHING_TO_CLAIM")
            return QStringLiteral("چیزی برای دریافت آماده نیست.");
        if (error == u"VERSION_CONFLICT")
            return QStringLiteral("اطلاعات رویداد تغییر کرده؛ دوباره تلاش کنید.");
        // The server appends the stage to this one.
        if (error.startsWith(u"ENDGAME_CLAIM_COOLDOWN"))
            return QStringLiteral(
                       "این مرحله را به‌تازگی دریافت کرده‌اید؛") +
                   QStringLiteral(" کمی بعد دوباره تلاش کنید.");
        return QStringLiteral("دریافت جوایز ممکن نشد.");
    }
    // Reached only by a value outside the three enumerators, since each case returns.
    return {};
}

std::vector<LiveOpsEvent> hub_events(const LiveOpsEventList &events, const QString &kind,
                                     const QString &mission_tab) {
    std::vector<LiveOpsEvent> listed;
    const bool missions = kind == u"MISSION";
    // This tab lists no events, so the list is left empty before any is looked at.
    if (missions && mission_tab == u"daily_missions")
        return listed;
    for (const LiveOpsEvent &event : events) {
        if (event.kind() != kind)
            continue;
        // The two tests must agree. A "weekly" event gives false on both sides under "seasonal"
        // and stays; under "daily" it gives false and true and is skipped.
        if (missions && (event.reset_period() == u"daily") != (mission_tab == u"daily"))
            continue;
        listed.push_back(event);
    }
    return listed;
}

} // namespace LiveOpsHubRules
