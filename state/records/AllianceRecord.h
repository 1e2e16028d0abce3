#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// A member of an alliance; a pending join request has the same shape.
struct AllianceMember {
    QString id;
    QString name;
    QString role; // "leader", "deputy", "officer" or "member"
    qint64 power = 0;
    qint64 xp_total = 0;
    qint64 attack_kills = 0;
    qint64 defense_kills = 0;
    qint64 lifetime_xp = 0;
};

// One line of the alliance chat. Seed lines carry only sender and text; the
// player's own lines carry the rest too.
struct AllianceMessage {
    std::optional<QString> id;
    QString sender;
    QString text;
    std::optional<QString> time; // "yyyy-MM-dd HH:mm:ss", the device's local time
    std::optional<QString> reply_to_id;
    std::optional<QString> reply_to_sender;
    std::optional<QString> reply_to_snippet;
};

// An alliance as the offline game keeps it.
struct AllianceRecord {
    static constexpr qint64 DEFAULT_MEMBER_CAPACITY = 30;

    QString id; // "alliance_<n>"
    QString name;
    QString tag;
    QString emblem; // a flag picture under "Assets/Images/Flags/", such as "1.png"
    QString description;
    QString join_policy; // "open", "request" or "invite_only"
    std::optional<qint64> member_capacity;
    std::optional<qint64> ranking_xp;
    std::vector<AllianceMember> members; // in join order
    std::vector<AllianceMember> requests;
    std::vector<AllianceMessage> messages; // oldest first

    qint64 capacity() const { return member_capacity.value_or(DEFAULT_MEMBER_CAPACITY); }
    bool is_full() const { return qint64(members.size()) >= capacity(); }
};

// A row of the alliance rankings: a copy of the alliance, its `ranking_xp`
// set to the ranked figure, and the sum of its members' power.
struct AllianceRankingEntry {
    AllianceRecord alliance;
    qint64 total_power = 0;
};
