/*
 * Sends HTTP requests and gives each one at most one answer, the result or a cancellation.
 * requestData files a request under a new id in targetDic_ and networkInfoDic_; when the HTTP
 * layer reports its end, the entry moves to answeringDic_ until the delivery gate claims it. A
 * cancel takes the entry out of whichever place holds it. lock_ guards these moves, which run on
 * more than one thread, and whoever removes the entry has the right to answer. Targets are called
 * with the lock released.
 */
#include "app/network/AsynNetwork.h"

#include "app/network/NetworkDelegate.h"
#include "app/network/NetworkEntity.h"
#include "app/network/RequestEntity.h"
#include "sys/Http.h"
#include "sys/PercentEscape.h"
#include "sys/Uuid.h"

namespace orv {

namespace {
// What an HTTP request carries back to its end report: which filed request it was.
struct NetworkInfo {
    std::string requestId;
};

std::string numberOrText(const sys::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (d == static_cast<double>(static_cast<long long>(d))) return std::to_string(static_cast<long long>(d));
        return value.dump();
    }
    if (value.is_null()) return {};
    return value.dump();
}
}  // namespace

std::shared_ptr<AsynNetwork> AsynNetwork::defaultNetwork() {
    static std::shared_ptr<AsynNetwork> shared(new AsynNetwork());
    return shared;
}

std::string AsynNetwork::userAgent() {
    static const std::string agent = sys::Http::userAgent("Orvaline", BaseRequestEntity::kClientVersion,
                                                          BaseRequestEntity::kClientVersion);
    return agent;
}

// Letters, digits and the four marks below stay; the rest is escaped, so "a b&c" becomes
// "a%20b%26c" and cannot split a parameter.
std::string AsynNetwork::encodeQueryComponent(std::string_view text) {
    return sys::percentEscape(text, [](unsigned char c) {
        return sys::isAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
    });
}

// "/list" with a=1 and b=2 gives "/list?a=1&b=2", "/list?" gets no second question mark, and
// "/list?z=0" goes on with "&a=1". Blanks around the URL are trimmed only when there are
// parameters.
std::string AsynNetwork::buildUrl(std::string_view url, const RequestParams& params) {
    if (params.empty()) return std::string(url);
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!url.empty() && blank(url.front())) url.remove_prefix(1);
    while (!url.empty() && blank(url.back())) url.remove_suffix(1);
    std::string out(url);
    auto question = out.find('?');
    bool first = true;
    for (const auto& [key, value] : params) {
        if (first) {
            if (question == std::string::npos) out += '?';
            else if (question != out.size() - 1) out += '&';
            first = false;
        } else {
            out += '&';
        }
        out += encodeQueryComponent(key);
        out += '=';
        out += encodeQueryComponent(numberOrText(value));
    }
    return out;
}

// Runs under lock_ from requestDataPrivate while ntQueue_ is still empty.
void AsynNetwork::initQueue() {
    ntQueue_ = sys::Http::shared().queue("road", kQueueWidth);
    // Peers see one User-Agent for every request of the process.
    sys::Http::shared().setDefaultHeader("User-Agent", userAgent());
}

std::string AsynNetwork::requestData(const std::shared_ptr<NetworkDelegate>& target,
                                     const std::shared_ptr<NetworkEntity>& networkInfo) {
    std::string requestId = sys::Uuid::generate();
    // Written before the request is queued, so the answer carries the id the caller needs for
    // cancelDownloadTask.
    networkInfo->NRequestEntity()->setRRequestID(requestId);
    requestDataPrivate(requestId, target, networkInfo);
    return requestId;
}

void AsynNetwork::requestDataPrivate(const std::string& requestId, const std::shared_ptr<NetworkDelegate>& target,
                                     const std::shared_ptr<NetworkEntity>& networkInfo) {
    if (!networkInfo->NRequestParamDic().empty())
        networkInfo->setNRequestUrl(buildUrl(networkInfo->NRequestUrl().value_or(""), networkInfo->NRequestParamDic()));

    sys::HttpRequest request;
    request.url = networkInfo->NRequestUrl().value_or("");
    request.method = networkInfo->NRequestMethod() != 0 ? sys::HttpMethod::Get : sys::HttpMethod::Post;
    request.headers = {{"Accept-Encoding", "gzip"}, {"Content-Type", "text/xml; charset=utf-8"}};
    request.timeout = kTimeoutSeconds;
    request.useCookies = networkInfo->NUseCookiePersistence();
    request.delegate = weak_from_this();
    request.userInfo = NetworkInfo{requestId};

    std::lock_guard guard(lock_);
    if (!ntQueue_) initQueue();
    targetDic_[requestId] = target;
    // Queued under the lock, so an end report that comes at once still finds the request filed.
    networkInfoDic_[requestId] = Filed{ntQueue_->add(std::move(request)), networkInfo};
}

// The caller must hold lock_. Both entries go together, so when an end report and a cancel race
// for one id, the second gets null.
std::shared_ptr<NetworkDelegate> AsynNetwork::takeTargetLocked(const std::string& requestId, Filed* filed) {
    auto info = networkInfoDic_.find(requestId);
    auto target = targetDic_.find(requestId);
    if (info == networkInfoDic_.end() || target == targetDic_.end()) return nullptr;
    *filed = std::move(info->second);
    auto kept = std::move(target->second);
    networkInfoDic_.erase(info);
    targetDic_.erase(target);
    return kept;
}

// Looks first among the requests still with the HTTP layer, then among the answers not yet
// delivered. False means the id is unknown or its answer has already been claimed.
bool AsynNetwork::cancelDownloadTask(const std::string& requestId) {
    Filed filed;
    std::shared_ptr<NetworkDelegate> target;
    Answering answering;
    {
        std::lock_guard guard(lock_);
        target = takeTargetLocked(requestId, &filed);
        if (!target) {
            auto it = answeringDic_.find(requestId);
            if (it == answeringDic_.end()) return false;
            answering = std::move(it->second);
            answeringDic_.erase(it);
        }
    }
    if (!target) {
        // Its answer is still on its way to the main thread; the gate drops it there.
        answering.target->NetworkReturn(answering.cancelled);
        return true;
    }
    // The entry is already out of the maps, so an end report caused by this cancel finds nothing
    // and sends no second answer.
    sys::Http::shared().cancel(filed.httpId);
    filed.networkInfo->NRequestEntity()->setRRequestState(RequestEntity::kStateCancelled);
    target->NetworkReturn(filed.networkInfo);
    return true;
}

// Erasing the entry is the claim: the first caller gets true, and a later one, or one that comes
// after a cancel, gets false.
bool AsynNetwork::claimDelivery(const std::string& requestId) {
    std::lock_guard guard(lock_);
    return answeringDic_.erase(requestId) > 0;
}

void AsynNetwork::end(const sys::HttpResult& result, bool finished) {
    const auto* info = std::any_cast<NetworkInfo>(&result.userInfo);
    if (!info) return;
    Filed filed;
    std::shared_ptr<NetworkDelegate> target;
    {
        std::lock_guard guard(lock_);
        target = takeTargetLocked(info->requestId, &filed);
        if (!target) return;   // cancelled meanwhile: that cancellation was its one end
        // The cancelled twin is copied before this thread fills the exchange, so a cancel on the
        // main thread never reads what is being written here.
        auto cancelled = std::make_shared<NetworkEntity>(*filed.networkInfo);
        // Copied as well, since otherwise marking it cancelled could change the RequestEntity the
        // real answer uses.
        auto cancelledResult = std::make_shared<RequestEntity>(*filed.networkInfo->NRequestEntity());
        cancelledResult->setRRequestState(RequestEntity::kStateCancelled);
        cancelled->setNRequestEntity(std::move(cancelledResult));
        answeringDic_[info->requestId] = Answering{target, std::move(cancelled)};
    }
    auto& entity = filed.networkInfo;
    // Set after the twin was copied, so the twin has no such gate and a cancellation is delivered
    // without a claim. Once the network object is gone, the gate refuses.
    entity->setDeliveryGate([weak = weak_from_this(), id = info->requestId] {
        auto self = weak.lock();
        return self && self->claimDelivery(id);
    });
    if (finished) {
        entity->setNResponseString(result.response.text);
        entity->NRequestEntity()->setRRequestState(RequestEntity::kStateSuccess);
    } else {
        // A failure without details keeps the defaults of RequestError.
        const auto& error = result.response.error;
        RequestError failure;
        if (error) {
            failure.domain = error->domain;
            failure.code = static_cast<long>(error->code);
            failure.description = error->description;
        }
        entity->NRequestEntity()->setRRequestState(RequestEntity::kStateFailure);
        entity->NRequestEntity()->setRError(failure);
    }
    target->NetworkReturn(entity);
}

void AsynNetwork::requestFinished(const sys::HttpResult& result) { end(result, true); }

void AsynNetwork::requestFailed(const sys::HttpResult& result) { end(result, false); }

}  // namespace orv
