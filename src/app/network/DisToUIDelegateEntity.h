/*
 * Holds the outcome of one request as plain values, which DistributeBase::sendInfoToUI fills from
 * a RequestEntity.
 */
#pragma once
#include <optional>
#include <string>

namespace orv {

// A result as a reloading screen sees it.
class DisToUIDelegateEntity {
public:
    // Used as the error text for every state other than success and failure.
    static constexpr const char* kCancelledText = "请求已经取消";
    // Stays in place for failures and cancellations; only a success names cache or network.
    static constexpr int kSourceNone = 0;
    static constexpr int kSourceCache = 1;
    static constexpr int kSourceNetwork = 2;

    int dataType() const { return dataType_; }
    void setDataType(int type) { dataType_ = type; }
    int returnType() const { return returnType_; }
    void setReturnType(int state) { returnType_ = state; }
    const std::optional<std::string>& returnErrorStr() const { return returnErrorStr_; }
    void setReturnErrorStr(std::optional<std::string> text) { returnErrorStr_ = std::move(text); }
    int dataSourceType() const { return dataSourceType_; }
    void setDataSourceType(int source) { dataSourceType_ = source; }
    int errorCode() const { return errorCode_; }
    void setErrorCode(int code) { errorCode_ = code; }

private:
    int dataType_ = 0;
    int returnType_ = 0;
    // Empty text after a success, the description after a failure, and none when a failure carries
    // no error.
    std::optional<std::string> returnErrorStr_;
    int dataSourceType_ = kSourceNone;
    int errorCode_ = 0;
};

}  // namespace orv
