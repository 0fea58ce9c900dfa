/*
 * Carries the outcome of one request to whoever asked for it: a state, an error, the record built
 * from the answer and the request it belongs to. The setters store what they get and check
 * nothing, so whoever fills the object must keep state, error and record consistent.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/network/RequestError.h"

namespace orv {

// Forward declarations suffice because both types are held by shared_ptr; code that reads through
// those pointers must include their headers itself.
class DataCenterRequestEntity;
class EntityBase;

// The result of one request, as its delegate receives it.
class RequestEntity {
public:
    static constexpr const char* kFromNet = "getInfoFromNet";
    static constexpr const char* kFromLocal = "getInfoFromLocal";
    static constexpr int kStateSuccess = 0;
    static constexpr int kStateFailure = 1;
    static constexpr int kStateCancelled = 2;

    const std::optional<std::string>& RRequestID() const { return RRequestID_; }
    void setRRequestID(std::optional<std::string> id) { RRequestID_ = std::move(id); }
    const std::optional<std::string>& RRequestDesc() const { return RRequestDesc_; }
    void setRRequestDesc(std::optional<std::string> desc) { RRequestDesc_ = std::move(desc); }
    int RRequestState() const { return RRequestState_; }
    void setRRequestState(int state) { RRequestState_ = state; }
    const std::optional<RequestError>& RError() const { return RError_; }
    void setRError(std::optional<RequestError> error) { RError_ = std::move(error); }
    // The dispatched request this result answers: its type, source type and parameters.
    const std::shared_ptr<DataCenterRequestEntity>& RUserInfo() const { return RUserInfo_; }
    void setRUserInfo(std::shared_ptr<DataCenterRequestEntity> request) { RUserInfo_ = std::move(request); }
    const std::shared_ptr<EntityBase>& RReturnObj() const { return RReturnObj_; }
    void setRReturnObj(std::shared_ptr<EntityBase> record) { RReturnObj_ = std::move(record); }
    int RRequestType() const { return RRequestType_; }
    void setRRequestType(int type) { RRequestType_ = type; }

private:
    std::optional<std::string> RRequestID_;
    std::optional<std::string> RRequestDesc_;
    // A new result already counts as a success, so a failing or cancelled path has to set its
    // state explicitly.
    int RRequestState_ = kStateSuccess;
    std::optional<RequestError> RError_;
    std::shared_ptr<DataCenterRequestEntity> RUserInfo_;
    std::shared_ptr<EntityBase> RReturnObj_;
    // Signed, whereas DistributeBase keys its requests by unsigned types; comparing the two
    // converts this value.
    int RRequestType_ = 0;
};

}  // namespace orv
