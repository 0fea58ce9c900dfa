#pragma once
#include <memory>
#include <variant>

#include "app/service/EntityBase.h"
#include "app/service/RecordClass.h"
#include "sys/Json.h"

namespace answers {

inline sys::Json json(const char* text) { return sys::Json::parse(text); }

// A record of the named class filled from a payload, as the road builds it.
template <class R>
std::shared_ptr<R> decoded(const char* payload) {
    auto record = std::make_shared<R>();
    record->loadFromDic(json(payload));
    return record;
}

// The record written to an archive and read back; none when either step fails.
template <class R>
std::shared_ptr<R> roundTrip(const std::shared_ptr<R>& record) {
    auto bytes = orv::EntityBase::archive(orv::EntityBase::ArchiveRoot(orv::RecordPtr(record)));
    if (!bytes) return nullptr;
    auto root = orv::EntityBase::unarchive(*bytes);
    if (!root || !std::holds_alternative<orv::RecordPtr>(*root)) return nullptr;
    return std::dynamic_pointer_cast<R>(std::get<orv::RecordPtr>(*root));
}

}  // namespace answers
