#pragma once

#include "state/codec/JsonRead.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

// The shapes records come in: an optional slot and a list. They work with
// every record that has a `from_json` / `to_json` pair.
namespace RecordLists {

using Json = nlohmann::ordered_json;

// A job slot: null (or anything that is not a filled record) is an idle slot.
template <class Record> std::optional<Record> optional_from_json(const Json &json) {
    if (!json.is_object() || json.empty())
        return std::nullopt;
    Record record;
    from_json(json, record);
    return record;
}

template <class Record> Json optional_to_json(const std::optional<Record> &record) {
    if (!record)
        return Json();
    Json json;
    to_json(json, *record);
    return json;
}

// A list of records; elements that are not records are left out.
template <class Record, class List = std::vector<Record>> List list_from_json(const Json &json) {
    List records;
    if (!json.is_array())
        return records;
    // Room for every element at once: a list of reports runs to thousands,
    // and each growth moves all the records read so far.
    if constexpr (requires { records.reserve(json.size()); })
        records.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        JsonRead::fetch_rows_ahead(json, i);
        const Json &element = json[i];
        if (!element.is_object())
            continue;
        Record record;
        from_json(element, record);
        records.push_back(std::move(record));
    }
    return records;
}

template <class List> Json list_to_json(const List &records) {
    Json json = Json::array();
    for (const auto &record : records) {
        Json element;
        to_json(element, record);
        json.push_back(std::move(element));
    }
    return json;
}

} // namespace RecordLists
