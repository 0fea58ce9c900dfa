#include "app/service/ServiceBase.h"

#include <cmath>

#include "app/network/AsynNetwork.h"
#include "app/network/DataCenterRequestEntity.h"
#include "app/network/NetworkEntity.h"
#include "app/network/RequestEntity.h"
#include "app/utility/FilePath.h"
#include "sys/Dates.h"
#include "sys/Files.h"

namespace orv {

// The constructor is protected, so make_shared cannot reach it and plain new is used. A shared_ptr
// must own the instance, because sendRequest calls shared_from_this.
std::shared_ptr<ServiceBase> ServiceBase::defaultService() {
    // A function-local static is created once even when two threads ask first together.
    static std::shared_ptr<ServiceBase> shared(new ServiceBase());
    return shared;
}

void ServiceBase::cancelRequestByID(const std::string& requestId) {
    AsynNetwork::defaultNetwork()->cancelDownloadTask(requestId);
}

const FilePath& ServiceBase::filePath() const { return FilePath::defaultPath(); }

std::shared_ptr<AsynNetwork> ServiceBase::asynNetwork() const { return AsynNetwork::defaultNetwork(); }

bool ServiceBase::isHaveEffectCacheWithFilePath(const std::string& path, double interval) {
    auto modified = sys::Files::modificationTime(path);
    if (!modified) return false;
    // The distance counts in both directions and the limit is exclusive. With an interval of 300,
    // a file changed 299 seconds ago is fresh and one changed 300 seconds ago is not; a file
    // stamped 400 seconds ahead, as after the clock was set back, is stale too.
    return std::fabs(sys::Dates::now() - *modified) < interval;
}

bool ServiceBase::isHaveEffectCacheWithRequestEntity(const DataCenterRequestEntity& request) const {
    const auto& path = request.cachePath();
    if (!path || !isHaveEffectCacheWithFilePath(*path, kCacheLifetime)) return false;
    // A fresh file that holds no readable record would only answer with a failure; let the
    // network answer instead.
    auto root = readCacheWithFilePath(*path);
    // The archive may hold something other than a record, or a null one; both count as no cache.
    return root && std::holds_alternative<RecordPtr>(*root) && std::get<RecordPtr>(*root);
}

// Uses a NetworkEntity on the stack only to reach the delegate in the same form as a network
// answer. The file's age is not checked here: a caller that cares must ask
// isHaveEffectCacheWithRequestEntity first. A missing path, file or record is delivered as a
// failure with a null object, so the delegate hears back either way.
void ServiceBase::getInfoEntityFormLocalWithRequest(const std::shared_ptr<DataCenterRequestEntity>& request) {
    NetworkEntity local;
    local.setRequestDelegate(request->requestDelegate());
    auto result = local.NRequestEntity();
    result->setRRequestType(static_cast<int>(request->requestType()));
    result->setRUserInfo(request);
    RecordPtr record;
    if (request->cachePath()) {
        auto root = readCacheWithFilePath(*request->cachePath());
        if (root && std::holds_alternative<RecordPtr>(*root)) record = std::get<RecordPtr>(*root);
    }
    result->setRReturnObj(record);
    result->setRRequestState(record ? RequestEntity::kStateSuccess : RequestEntity::kStateFailure);
    result->setRRequestDesc(std::string(RequestEntity::kFromLocal));
    local.requestReturn(result);
}

std::shared_ptr<NetworkEntity> ServiceBase::networkEntityForRequest(
    const std::shared_ptr<DataCenterRequestEntity>& request) {
    auto exchange = std::make_shared<NetworkEntity>();
    exchange->setNRequestUrl(request->requestUrl());
    exchange->NRequestEntity()->setRRequestType(static_cast<int>(request->requestType()));
    // The request rides along as user info, as on the cache road, so the receiver of the result
    // can tell which request it answers.
    exchange->NRequestEntity()->setRUserInfo(request);
    exchange->setNUseCookiePersistence(request->useCookiePersistence());
    exchange->setRequestDelegate(request->requestDelegate());
    exchange->setCachePath(request->cachePath());
    exchange->setReturnClass(request->returnClass());
    exchange->setNRequestMethod(request->requestMethod());
    if (request->requestParams()) exchange->setNRequestParamDic(*request->requestParams());
    exchange->setNNetworkType(NetworkEntity::kPlainHttp);
    return exchange;
}

std::string ServiceBase::getInfoEntityFormNetWithRequest(const std::shared_ptr<DataCenterRequestEntity>& request) {
    // Without a URL nothing is sent and the delegate is not told; the empty identifier is the only
    // sign.
    if (!request->requestUrl()) return {};
    return sendRequest(networkEntityForRequest(request));
}

std::string ServiceBase::sendRequest(const std::shared_ptr<NetworkEntity>& networkInfo) {
    return asynNetwork()->requestData(shared_from_this(), networkInfo);
}

// The match is exact and wants text: "True" and "succ" pass, while "true" or a JSON boolean does
// not.
bool ServiceBase::isReturnSuccessWithResponseDict(const std::optional<sys::Json>& answer) {
    if (!answer || !answer->is_object()) return false;
    auto marker = answer->find("return");
    if (marker == answer->end() || !marker->is_string()) return false;
    const auto& text = marker->get_ref<const std::string&>();
    return text == "True" || text == "succ";
}

std::optional<sys::Json> ServiceBase::getReturnStructWithResponseDict(const sys::Json& answer) const {
    auto data = answer.find("data");
    if (data == answer.end() || data->is_null()) return std::nullopt;
    return *data;
}

// The exchange must hold a return struct, since it is dereferenced unchecked;
// createEntityByNetworkEntity tests that before calling.
RecordPtr ServiceBase::recordFromPayload(const std::string& className, const NetworkEntity& networkInfo) {
    auto record = RecordClass::create(className);
    if (!record) return nullptr;
    record->loadFromDic(*networkInfo.NReturnStruct());
    // The record's externFieldDict names the request parameters it wants back. Only the keys
    // count, the preset values are dropped: with keys "ch_id" and "pageNum" and a request that
    // sent just "ch_id", the result holds "ch_id" alone. A second object is filled because the
    // first is still being iterated.
    if (auto& wanted = record->externFieldDict(); wanted && wanted->is_object()) {
        sys::Json filled = sys::Json::object();
        for (const auto& [key, preset] : wanted->items()) {
            auto given = networkInfo.NRequestParamDic().find(key);
            if (given != networkInfo.NRequestParamDic().end()) filled[key] = given->second;
        }
        *wanted = std::move(filled);
    }
    return record;
}

RecordPtr ServiceBase::createEntityByNetworkEntity(const NetworkEntity& networkInfo) const {
    if (!networkInfo.NReturnStruct() || !networkInfo.returnClass()) return nullptr;
    return recordFromPayload(*networkInfo.returnClass(), networkInfo);
}

void ServiceBase::writeCacheWithEntity(const EntityBase::ArchiveRoot& root, const std::string& path,
                                       sys::Files::Durability durability) {
    auto bytes = EntityBase::archive(root);
    if (!bytes) return;
    sys::Files::writeAtomically(path, *bytes, durability);   // a failure is ignored
}

std::optional<EntityBase::ArchiveRoot> ServiceBase::readCacheWithFilePath(const std::string& path) {
    auto bytes = sys::Files::read(path);
    if (!bytes) return std::nullopt;
    return EntityBase::unarchive(*bytes);
}

void ServiceBase::NetworkReturn(std::shared_ptr<NetworkEntity> networkInfo) {
    auto result = networkInfo->NRequestEntity();
    if (result->RRequestState() == RequestEntity::kStateSuccess) {
        std::optional<sys::Json> answer;
        if (networkInfo->NResponseString()) answer = sys::parseJson(*networkInfo->NResponseString());
        if (isReturnSuccessWithResponseDict(answer)) {
            networkInfo->setNReturnStruct(getReturnStructWithResponseDict(*answer));
        } else {
            std::string failure = kDefaultFailure;
            bool decoded = answer && answer->is_object();
            if (decoded) {
                auto info = answer->find("errinfo");
                if (info != answer->end() && info->is_string()) failure = info->get<std::string>();
            }
            result->setRRequestState(RequestEntity::kStateFailure);
            result->setRError(RequestError{failure, 0, failure,
                                           decoded ? RequestError::Kind::Refused : RequestError::Kind::Malformed});
        }
    }
    if (result->RRequestState() == RequestEntity::kStateSuccess) {
        auto record = createEntityByNetworkEntity(*networkInfo);
        if (record && networkInfo->cachePath()) writeCacheWithEntity(record, *networkInfo->cachePath());
        result->setRReturnObj(record);
    }
    result->setRRequestDesc(std::string(RequestEntity::kFromNet));
    networkInfo->requestReturn(result);
}

}  // namespace orv
