#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/service/EntityBase.h"
#include "sys/Files.h"

namespace orv {

class BaseRequestEntity;
class DataCenterRequestEntity;
class ServiceBase;

// The request road's table: for each request type the URL, the answering service, the record
// class of the answer and the cache file. Class operations only, on the main thread. Each
// returns the identifier of a network request, or none (a cache read, whose result has been
// delivered already, or a request that is not sent at all).
class TivoraDataCenter {
public:
    enum RequestType : unsigned {
        kCommentPage = 1, kVotes, kChannelList, kProgrammes, kUpdateCheck,
        kCommentSubmit, kVoteSubmit, kFilterTags, kVideoListPage
    };
    using RequestId = std::optional<std::string>;

    static RequestId getDataByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request);

    static RequestId getCommentInfoByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request);
    static RequestId getVoteInfoByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request);
    static RequestId getChannelInfoByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request);
    static RequestId getChannelIitemInfoByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request);
    static RequestId getUpdateURLByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request);
    static RequestId CommentSubmitByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request);
    static RequestId VoteSubmitByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request);
    static RequestId getFilterByRequestEntity(const std::shared_ptr<BaseRequestEntity>& request);
    static RequestId getlistPageSportByRequesEntity(const std::shared_ptr<BaseRequestEntity>& request);

    static RequestId askInfoWithRequestEntity(const std::shared_ptr<DataCenterRequestEntity>& request);

    // The response cache's archive, for files outside the road (the filter history, which is the
    // user's own and so synced to disk).
    static void writeCacheWithEntity(const EntityBase::ArchiveRoot& root, const std::string& path,
                                     sys::Files::Durability durability = sys::Files::Durability::Cache);
    static std::optional<EntityBase::ArchiveRoot> readCacheWithFilePath(const std::string& path);

    // The single instance of a service class named by a dispatched request; none for a name
    // that is no service.
    static std::shared_ptr<ServiceBase> serviceNamed(const std::string& className);
};

}  // namespace orv
