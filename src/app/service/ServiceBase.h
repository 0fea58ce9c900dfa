#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/network/NetworkDelegate.h"
#include "app/service/EntityBase.h"
#include "sys/Files.h"

namespace orv {

class AsynNetwork;
class DataCenterRequestEntity;
class FilePath;
class NetworkEntity;

// Answers one dispatched request from its cache file or over the network. Subclasses replace
// single steps (the virtual operations); each service class has one instance.
class ServiceBase : public NetworkDelegate, public std::enable_shared_from_this<ServiceBase> {
public:
    static constexpr double kCacheLifetime = 300.0;
    static constexpr const char* kDefaultFailure = "Connect error or Server error";

    static std::shared_ptr<ServiceBase> defaultService();
    // The cancellation's result has been delivered when this returns.
    static void cancelRequestByID(const std::string& requestId);

    virtual ~ServiceBase() = default;

    const FilePath& filePath() const;
    std::shared_ptr<AsynNetwork> asynNetwork() const;

    bool isHaveEffectCacheWithRequestEntity(const DataCenterRequestEntity& request) const;
    // The cache road: the result reaches the delegate before this returns.
    void getInfoEntityFormLocalWithRequest(const std::shared_ptr<DataCenterRequestEntity>& request);
    // The network road; the empty text when nothing was sent.
    virtual std::string getInfoEntityFormNetWithRequest(const std::shared_ptr<DataCenterRequestEntity>& request);
    std::string sendRequest(const std::shared_ptr<NetworkEntity>& networkInfo);
    void NetworkReturn(std::shared_ptr<NetworkEntity> networkInfo) override;

    static bool isReturnSuccessWithResponseDict(const std::optional<sys::Json>& answer);
    virtual std::optional<sys::Json> getReturnStructWithResponseDict(const sys::Json& answer) const;
    virtual RecordPtr createEntityByNetworkEntity(const NetworkEntity& networkInfo) const;

    static void writeCacheWithEntity(const EntityBase::ArchiveRoot& root, const std::string& path,
                                     sys::Files::Durability durability = sys::Files::Durability::Cache);
    static std::optional<EntityBase::ArchiveRoot> readCacheWithFilePath(const std::string& path);
    static bool isHaveEffectCacheWithFilePath(const std::string& path, double interval);

protected:
    ServiceBase() = default;
    // The exchange the network road sends for a request (the base road's step 2).
    static std::shared_ptr<NetworkEntity> networkEntityForRequest(const std::shared_ptr<DataCenterRequestEntity>& request);
    // Fills a record of the named class from the payload and applies externFieldDict.
    static RecordPtr recordFromPayload(const std::string& className, const NetworkEntity& networkInfo);
};

}  // namespace orv
