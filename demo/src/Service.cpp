/*
 * Runs the whole demo backend on one local HTTP server, where REST, list, statistics, push, login
 * and media requests are told apart by path. start() loads the data, registers the routes, binds
 * the port and hands listening to a thread; stop() takes this down in a fixed order. A request
 * goes through serve(), which takes an armed fault, lets the route's handler build a Reply unless
 * the fault replaces it, has the fault reshape it and passes it to send() for headers and gzip.
 * Handlers run on pool threads and share the loaded data, so state they change needs its own
 * locking.
 */
#include "Service.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "Accounts.h"
#include "CommentBoard.h"
#include "EventLog.h"
#include "FaultSwitch.h"
#include "Gzip.h"
#include "LivePlaylist.h"
#include "Reply.h"
#include "Schedule.h"
#include "TransportStream.h"
#include "VideoCatalog.h"
#include "VoteBoard.h"
#include "sys/MarkupEscape.h"
#include "sys/PercentEscape.h"
#include "sys/Files.h"

#ifndef ORV_DEMO_DATA_DIR
#define ORV_DEMO_DATA_DIR ""
#endif
#ifndef ORV_DEMO_MEDIA_DIR
#define ORV_DEMO_MEDIA_DIR ""
#endif

namespace demo {

namespace {

using Query = std::map<std::string, std::string>;

// Wide enough for the client's road (3) and shared queue (4), the web view, the player and the
// image loader at once, each on a kept-alive connection that holds a thread while it lives.
constexpr size_t threadCount = 32;

std::string dump(const sys::Json& json) {
    // Texts from a query may hold broken UTF-8; they are replaced rather than thrown over.
    return json.dump(-1, ' ', false, sys::Json::error_handler_t::replace);
}

Reply json(const sys::Json& value, int status = 200) {
    Reply reply;
    reply.status = status;
    reply.body = dump(value);
    return reply;
}

Reply envelope(const sys::Json& data) { return json({{"return", "True"}, {"data", data}}); }

// The status stays 200 unless the caller gives another: a client learns of a refusal from "return"
// being "False" and shows "errinfo", not from the HTTP code.
Reply refusal(const std::string& text, int status = 200) {
    return json({{"return", "False"}, {"errinfo", text}}, status);
}

// The body is inserted as ready markup. A caller that puts outside text into it has to escape that
// text first, as loginForm() does with its message.
Reply html(const std::string& body, int status = 200) {
    Reply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Orvaline</title></head><body>\n" + body +
                 "\n</body></html>\n";
    return reply;
}

// localtime_r fills a struct of this call's own, where localtime would share one buffer between
// the pool threads. The text takes 19 characters and a terminator, well inside the 32.
std::string nowText(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Addresses in answers go out percent-escaped as a whole, as the service's own answers carry them.
std::string escapedAddress(const std::string& url) {
    // The kept characters are the unreserved ones of a URL, so the colon, the slashes and the
    // question mark of the address are escaped too. The receiver has to unescape the text before
    // it can open it.
    return sys::percentEscape(url, [](unsigned char c) {
        return sys::isAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
    });
}

// Compares prefixes because the types may carry a charset after a semicolon. Video segments and
// JPEG posters match none of them and go out as they are, which spares the work on data that is
// compressed already.
bool isCompressible(const std::string& type) {
    return type.rfind("application/json", 0) == 0 || type.rfind("text/", 0) == 0 ||
           type.rfind("application/vnd.apple.mpegurl", 0) == 0;
}

// Writes `error` only when it returns nothing, so loadData() can reuse one string for all its
// files. The message holds the full path, which tells an unreadable folder from a single broken
// file.
std::optional<sys::Json> readJson(const std::string& dir, const std::string& name, std::string& error) {
    std::string path = dir + "/" + name;
    auto text = sys::Files::read(path);
    if (!text) { error = "cannot read " + path; return std::nullopt; }
    auto value = sys::parseJson(*text);
    if (!value) { error = path + " is not valid JSON"; return std::nullopt; }
    return value;
}

}  // namespace

// Holds the server together with everything its handlers use. The loaded members are written by
// loadData(), which start() runs while no listening thread exists; that is why handlers read
// channels_ and live_ without a lock. Anything a request changes later needs protection, as
// signedInNames_ has in namesMutex_.
class Service::Impl {
public:
    explicit Impl(Options options) : options_(std::move(options)) {
        if (options_.dataDir.empty()) options_.dataDir = defaultDataDir();
        if (options_.mediaDir.empty()) options_.mediaDir = defaultMediaDir();
    }
    // Destroying a thread that is still joinable would end the process, so the destructor goes
    // through stop(), which does nothing when the service is not running.
    ~Impl() { stop(); }

    std::optional<std::string> start(int port);
    void stop();
    // The thread object doubles as the running flag: it is joinable from the end of a successful
    // start() until stop() has joined it.
    bool running() const { return thread_.joinable(); }
    int port() const { return port_; }
    std::string restBase() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Names the same server as restBase() but by another host name, so that the login pages sit on
    // a different host than the REST answers, and a client that checks the host can tell them
    // apart.
    std::string loginBase() const { return "http://localhost:" + std::to_string(port_); }
    sys::Json log() const { return log_.entries(); }

private:
    using Handler = std::function<Reply(const httplib::Request&)>;

    std::optional<std::string> loadData();
    // Registers the pattern for GET alone, so even the requests that post a comment, a vote or
    // feedback carry their fields in the query string.
    void route(const std::string& pattern, Handler handler);
    void serve(const httplib::Request& req, httplib::Response& res, const Handler& handler);
    void send(const httplib::Request& req, httplib::Response& res, Reply reply);
    void pause(double seconds);
    void addRoutes();

    static Query query(const httplib::Request& req);
    std::string channelAddress(const sys::Json& channel) const;
    const sys::Json* channel(const std::string& id) const;
    sys::Json videoObject(const Video& video, std::time_t now) const;
    std::string vodURL(const std::string& encode) const { return restBase() + "/vod/" + encode + "/index.m3u8"; }
    Reply mediaFile(const std::string& path, const char* type) const;
    Reply loginForm(const std::string& message) const;

    // Request type answers, one per path of the REST and list hosts.
    Reply channelList(const Query& q) const;
    Reply programmes(const Query& q) const;
    Reply commentPage(const Query& q) const;
    Reply commentPost(const httplib::Request& req);
    Reply votes(const Query& q) const;
    Reply votePost(const httplib::Request& req);
    Reply update(const Query& q) const;
    Reply feedback(const httplib::Request& req);
    Reply filterTags(const std::string& mediaKey) const;
    Reply videoList(const Query& q) const;
    Reply playDocument(const std::string& mid) const;
    Reply livePlaylist(const std::string& channelId) const;
    Reply liveSegment(const std::string& channelId, const std::string& sequence) const;

    Options options_;
    // Written when start() binds. stop() leaves it as it is, so restBase() and loginBase() go on
    // naming the last port.
    int port_ = 0;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;

    // Guards stopping_ and is the mutex pauseWake_ waits on; it is released while a request sits
    // out its delay, so several delayed requests can wait at once.
    std::mutex pauseMutex_;
    std::condition_variable pauseWake_;
    bool stopping_ = false;

    sys::Json channels_;   // the list from channels.json
    Schedule schedule_;
    CommentBoard comments_;
    VoteBoard votes_;
    VideoCatalog catalog_;
    Accounts accounts_;
    std::map<std::string, LivePlaylist> live_;   // channel id -> its sliding playlist
    FaultSwitch faults_;
    EventLog log_;
    // Guards signedInNames_: the sign-in callback writes it on one pool thread while commentPost()
    // may be reading it on another.
    mutable std::mutex namesMutex_;
    // A later sign-in of the same uid overwrites the name. start() does not empty it, so names
    // outlast a stop and a restart of the same object.
    std::map<std::string, std::string> signedInNames_;   // uid -> name, from sign-ins
};

// Reads the data files in turn and returns the text of the first failure, or nothing when all of
// them loaded. Channels come first because the comment board and the live playlists are built from
// them. A failure midway leaves the earlier members replaced, which no request sees since start()
// gives up before it creates a server.
std::optional<std::string> Service::Impl::loadData() {
    std::string error;
    const std::string& dir = options_.dataDir;
    auto channels = readJson(dir, "channels.json", error);
    if (!channels) return error;
    // The object check has to stand first: value() throws on JSON that is not an object, while
    // this way a file holding a plain list gets the error text.
    if (!channels->is_object() || !channels->value("channels", sys::Json()).is_array())
        return "channels.json: no \"channels\" list";
    // Checked here once so that the handlers can read c["id"] and c["name"] as texts without
    // asking again. A new field that handlers rely on needs the same check, or a default at each
    // use as "type" and "stream" have.
    for (auto& c : (*channels)["channels"])
        if (!c.is_object() || !c.value("id", sys::Json()).is_string() || !c.value("name", sys::Json()).is_string())
            return "channels.json: a channel needs \"id\" and \"name\" texts";
    channels_ = (*channels)["channels"];

    auto schedule = readJson(dir, "schedule.json", error);
    if (!schedule) return error;
    if (auto e = Schedule::load(*schedule, schedule_)) return e;
    auto comments = readJson(dir, "comments.json", error);
    if (!comments) return error;
    if (auto e = CommentBoard::load(*comments, comments_)) return e;
    // Gives each channel that is not of type "video" a place on the board. It runs after
    // CommentBoard::load() has filled comments_, and commentPage() and commentPost() refuse the
    // channels the board does not know.
    for (auto& c : channels_)
        if (c.value("type", std::string()) != "video") comments_.addChannel(c["id"].get<std::string>());
    auto votes = readJson(dir, "votes.json", error);
    if (!votes) return error;
    if (auto e = VoteBoard::load(*votes, votes_)) return e;
    auto videos = readJson(dir, "videos.json", error);
    if (!videos) return error;
    auto filters = readJson(dir, "filters.json", error);
    if (!filters) return error;
    if (auto e = VideoCatalog::load(*videos, *filters, catalog_)) return e;
    auto accounts = readJson(dir, "accounts.json", error);
    if (!accounts) return error;
    if (auto e = Accounts::load(*accounts, accounts_)) return e;

    // Streams are optional at run time: without the media folder the channels answer 404.
    live_.clear();
    // A channel gets no entry in live_ when it names no stream, when the recording cannot be read,
    // or when the recording lists no segment of positive duration. None of these stops the service
    // from starting.
    for (auto& c : channels_) {
        std::string stream = c.value("stream", std::string());
        if (stream.empty()) continue;
        auto text = sys::Files::read(options_.mediaDir + "/live/" + stream + "/index.m3u8");
        if (!text) continue;
        // emplace does not overwrite, so with a repeated id the first playlist stays. It is also
        // why the map is cleared beforehand: a restart would otherwise keep the old recordings.
        if (auto playlist = LivePlaylist::fromRecording(*text)) live_.emplace(c["id"].get<std::string>(), *playlist);
    }
    return std::nullopt;
}

// Returns nothing on success and an error text otherwise. The data is loaded before the server
// object is made, and a failed bind resets that object, so after an error running() is false and
// start() can be called again.
std::optional<std::string> Service::Impl::start(int port) {
    if (running()) return "the demo service is already running";
    if (port < 0 || port > 65535) return "port must be 0 to 65535";
    if (auto error = loadData()) return "demo data: " + *error;

    server_ = std::make_unique<httplib::Server>();
    // Each server gets a pool of its own, which the library deletes when its listening loop ends;
    // hence the plain new without a matching delete here.
    server_->new_task_queue = [] { return new httplib::ThreadPool(threadCount); };
    server_->set_keep_alive_max_count(1000);
    // Short, because stop() waits for idle kept-alive connections to time out.
    server_->set_keep_alive_timeout(1);
    // An answer goes out as headers, then body: without this, Nagle's algorithm holds the body
    // back for the client's delayed acknowledgement on every kept-alive request.
    server_->set_tcp_nodelay(true);
    // Only SO_REUSEADDR: the library's default adds SO_REUSEPORT, which would let a second service
    // share a port already in use instead of failing to start.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // The routes are in place before the port is bound, so the first connection already finds
    // them.
    addRoutes();
    // Port 0 lets the system pick a free port. The number it picked is known only from the return
    // value, and the addresses in the answers are built from port_, so it must be stored before
    // any request is served.
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) { server_.reset(); return "cannot bind a port on 127.0.0.1"; }
    } else {
        if (!server_->bind_to_port("127.0.0.1", port)) {
            server_.reset();
            return "cannot bind 127.0.0.1:" + std::to_string(port);
        }
        port_ = port;
    }
    {
        // An earlier stop() left the flag set. If it stayed so, every delay of a fault would end
        // at once after a restart. It is cleared before the thread starts, so no request can see
        // the old value.
        std::lock_guard lock(pauseMutex_);
        stopping_ = false;
    }
    // The thread works on a plain pointer to the server. This holds because stop() joins the
    // thread before it resets server_. The wait that follows ends after 500 rounds of 2 ms, about
    // a second, even if the loop has not reported itself running.
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    // stop() only reaches a server that has entered its loop.
    for (int i = 0; i < 500 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return std::nullopt;
}

// The order matters. Setting the flag and waking the sleepers comes first, because the listening
// loop ends only after its pool has finished the requests in hand, and join() would otherwise sit
// out their delays. The server is destroyed last, when no thread uses it any more. A call without
// a running service returns at once.
void Service::Impl::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(pauseMutex_);
        stopping_ = true;
    }
    pauseWake_.notify_all();
    server_->stop();
    thread_.join();
    server_.reset();
}

// Waits like a sleep that stop() can cut short. The predicate covers both a spurious wake-up and a
// stop that came before the wait began: in that case it returns immediately. The request then
// carries on to its answer.
void Service::Impl::pause(double seconds) {
    std::unique_lock lock(pauseMutex_);
    pauseWake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

Query Service::Impl::query(const httplib::Request& req) {
    Query q;
    for (auto& [key, value] : req.params) q.emplace(key, value);   // the first of a repeated key
    return q;
}

void Service::Impl::route(const std::string& pattern, Handler handler) {
    // The closure owns its copy of the handler and lives as long as the server does, while `this`
    // has to outlive the server; Impl owns server_, so it does.
    server_->Get(pattern, [this, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        serve(req, res, handler);
    });
}

// Takes one request through its fault. The delay comes before the handler, so the answer shows the
// state after the wait. A handler that throws is turned into a 500 refusal, and the fault is
// applied after that, so it can reshape this answer as well.
void Service::Impl::serve(const httplib::Request& req, httplib::Response& res, const Handler& handler) {
    std::optional<Fault> fault;
    if (req.path.rfind("/demo/", 0) != 0) fault = faults_.take(req.path);
    if (fault && fault->delay > 0) pause(fault->delay);
    Reply reply;
    try {
        // When the handler is skipped the reply keeps its defaults, status 200 and an empty body,
        // for shape() to fill in.
        if (!fault || !FaultSwitch::replacesAnswer(*fault)) reply = handler(req);
    } catch (const std::exception& e) {
        reply = refusal(std::string("internal error: ") + e.what(), 500);
    }
    if (fault) FaultSwitch::shape(*fault, reply);
    send(req, res, std::move(reply));
}

// Turns the Reply into the library's response. It takes the reply by value because the body is
// moved on, first into its compressed form and then into the block that the sending closure keeps.
void Service::Impl::send(const httplib::Request& req, httplib::Response& res, Reply reply) {
    res.status = reply.status;
    for (auto& [name, value] : reply.headers) res.set_header(name.c_str(), value);
    bool gzip = !reply.body.empty() && isCompressible(reply.contentType) &&
                (reply.forceGzip || Gzip::accepted(req.get_header_value("Accept-Encoding")));
    // Set even when this answer goes out plain: a cache must know that the same address may give
    // another client a gzip body.
    if (isCompressible(reply.contentType)) res.set_header("Vary", "Accept-Encoding");
    if (gzip) {
        std::string compressed = Gzip::compress(reply.body);
        // An empty result means the compression gave nothing to send, and the plain body goes out
        // without the gzip header.
        if (!compressed.empty()) {
            reply.body = std::move(compressed);
            // forceGzip stands for the broken transfer: the body is cut to half its compressed
            // size, 1000 bytes to 500, while the header still announces gzip. The length sent is
            // that of the cut body, so the fault shows when unpacking and not as a dropped
            // connection.
            if (reply.forceGzip) reply.body.resize(reply.body.size() / 2);
            res.set_header("Content-Encoding", "gzip");
        }
    }
    // Returns here so that the sized provider below is given at least one byte to send.
    if (reply.body.empty()) {
        res.set_content("", reply.contentType.c_str());
        return;
    }
    // A sized content provider goes out byte for byte: the server library adds no compression
    // of its own, so a truncated gzip body really arrives truncated.
    auto body = std::make_shared<std::string>(std::move(reply.body));
    // The library calls the closure after the handler has returned, possibly several times with a
    // growing offset. Its shared pointer keeps the body alive until then; a reference to a local
    // string would dangle. The length is capped at what is left from the offset.
    res.set_content_provider(body->size(), reply.contentType.c_str(),
                             [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                 sink.write(body->data() + offset, std::min(length, body->size() - offset));
                                 return true;
                             });
}

// The pointer leads into channels_ and stays valid until the next loadData(), so a handler may use
// it but must not keep it. With a repeated id the first channel is found.
const sys::Json* Service::Impl::channel(const std::string& id) const {
    for (auto& c : channels_)
        if (c["id"] == id) return &c;
    return nullptr;
}

std::string Service::Impl::channelAddress(const sys::Json& c) const {
    // The address carries a query already: the client appends "&cli=iphone" to it.
    return restBase() + "/live/" + c["id"].get<std::string>() + "/index.m3u8?rate=300";
}

Reply Service::Impl::channelList(const Query&) const {
    sys::Json list = sys::Json::array();
    for (auto& c : channels_) {
        sys::Json item = {{"id", c["id"]}, {"name", c["name"]}};
        std::string type = c.value("type", std::string());
        if (!type.empty()) item["type"] = type;
        // A "video" channel is listed without an address, since its content comes from the video
        // list and not from a live stream. Other channels get one even when live_ holds no
        // playlist for them; that address then answers 404.
        if (type != "video") item["addr"] = channelAddress(c);
        list.push_back(std::move(item));
    }
    return envelope({{"content", list}});
}

Reply Service::Impl::programmes(const Query& q) const {
    auto id = q.find("ch_id");
    if (id == q.end()) return refusal("缺少参数 ch_id");
    const sys::Json* c = channel(id->second);
    // An unknown channel is refused, while a known one without a schedule gets a normal answer
    // with empty content.
    if (!c) return refusal("没有这个频道");
    bool radio = c->value("type", std::string()) == "radio";
    // The cover shows the programme on air and the next; the radio panel also the previous one.
    auto list = schedule_.around(id->second, std::time(nullptr), radio ? 1 : 0, 1);
    sys::Json content = sys::Json::array();
    for (auto& p : list) content.push_back({{"id", p.id}, {"name", p.name}, {"bTime", p.beginTime}});
    return envelope({{"content", content}});
}

Reply Service::Impl::commentPage(const Query& q) const {
    auto id = q.find("ch_id");
    if (id == q.end()) return refusal("缺少参数 ch_id");
    if (!comments_.hasChannel(id->second)) return refusal("没有这个频道");
    int page = 1;
    if (auto p = q.find("pageNum"); p != q.end()) {
        char* end = nullptr;
        long value = std::strtol(p->second.c_str(), &end, 10);
        // strtol reports no error by itself: "2x" is caught by the leftover at *end, an empty text
        // by the first test, since *end is the terminator there too. A number too big for long
        // comes back as the largest long and fails the upper limit, which also makes the cast to
        // int lossless.
        if (p->second.empty() || *end || value < 1 || value > 1000000) return refusal("pageNum 应为从 1 起的页码");
        page = static_cast<int>(value);
    }
    CommentPage answer = comments_.page(id->second, page);
    sys::Json content = sys::Json::array();
    for (auto& c : answer.comments) content.push_back({{"content", c.content}, {"uid", c.uid}, {"uname", c.uname}});
    // The total goes out as a text and the page count as a number; a client reading them has to
    // expect both kinds.
    return envelope({{"content", content}, {"num", std::to_string(answer.total)}, {"totalpage", answer.pageCount}});
}

Reply Service::Impl::commentPost(const httplib::Request& req) {
    // Recorded before the checks, so the log also shows the posts that are refused below.
    // votePost() and feedback() do the same.
    log_.record("comment", req.path, req.params);
    Query q = query(req);
    auto id = q.find("ch_id"), content = q.find("content"), uid = q.find("uid");
    if (id == q.end()) return refusal("缺少参数 ch_id");
    if (uid == q.end() || uid->second.empty()) return refusal("请先登录");
    if (content == q.end() || content->second.find_first_not_of(" \t\r\n") == std::string::npos)
        return refusal("评论内容不能为空");
    // The name is looked up in three steps: the accounts from the data, then the names remembered
    // from sign-ins, and last a general name with the uid appended, so that a comment never shows
    // up without an author.
    std::string name = accounts_.nameOf(uid->second);
    if (name.empty()) {
        // The lock covers the lookup alone and is gone before the comment is posted, so the two
        // locks are not held together.
        std::lock_guard lock(namesMutex_);
        auto found = signedInNames_.find(uid->second);
        name = found != signedInNames_.end() ? found->second : "网友" + uid->second;
    }
    // Whether the channel exists is found out by posting, not by asking first: post() gives false
    // for a channel the board does not have.
    if (!comments_.post(id->second, {content->second, uid->second, name})) return refusal("没有这个频道");
    return envelope(sys::Json::object());
}

Reply Service::Impl::votes(const Query& q) const {
    auto id = q.find("ch_id");
    if (id == q.end()) return refusal("缺少参数 ch_id");
    if (!channel(id->second)) return refusal("没有这个频道");
    return envelope({{"content", votes_.votesOf(id->second)}});
}

Reply Service::Impl::votePost(const httplib::Request& req) {
    log_.record("vote", req.path, req.params);
    Query q = query(req);
    auto choice = q.find("voteitemid"), uid = q.find("uid");
    if (uid == q.end() || uid->second.empty()) return refusal("请先登录");
    if (choice == q.end()) return refusal("缺少参数 voteitemid");
    // The switch has no default, so a compiler can warn when a new result is added to Cast.
    // UnknownChoice leaves the switch and ends in the refusal after it.
    switch (votes_.cast(choice->second, uid->second)) {
        case VoteBoard::Cast::Counted: return envelope(sys::Json::object());
        case VoteBoard::Cast::Ended: return refusal("投票已结束");
        case VoteBoard::Cast::AlreadyVoted: return refusal("已经投过了");
        case VoteBoard::Cast::UnknownChoice: break;
    }
    return refusal("没有这个选项");
}

Reply Service::Impl::update(const Query&) const {
    // The update check takes the whole object: the fields stand beside "return".
    return json({{"return", "True"},
                 {"version", "1.1.0"},
                 {"desc", "1. 新增赛事开赛提醒\n2. 直播画面切换更流畅\n3. 点播列表支持按地区筛选\n4. 修复若干已知问题"},
                 {"url", escapedAddress(restBase() + "/demo/download?version=1.1.0")}});
}

Reply Service::Impl::feedback(const httplib::Request& req) {
    // The raw query too: the order of the parameters and their escaping are the client's to get right.
    auto question = req.target.find('?');
    log_.record("feedback", req.path, req.params, question == std::string::npos ? "" : req.target.substr(question + 1));
    Query q = query(req);
    auto problem = q.find("problem");
    if (problem == q.end() || problem->second.find_first_not_of(" \t\r\n") == std::string::npos)
        return refusal("问题描述不能为空");
    return json({{"return", "True"}});
}

// Serves two routes that name their key differently, "videotype" and "type". The refusal repeats
// the key, which is harmless to the format because dump() escapes it as JSON text.
Reply Service::Impl::filterTags(const std::string& mediaKey) const {
    const sys::Json* payload = catalog_.definitions(mediaKey);
    if (!payload) return refusal("没有这个类型: " + mediaKey);
    return envelope(*payload);
}

sys::Json Service::Impl::videoObject(const Video& v, std::time_t now) const {
    char length[16];
    // Hours appear only from 3600 seconds on: 3725 gives 1:02:05, while 125 gives 02:05.
    if (v.seconds >= 3600)
        std::snprintf(length, sizeof length, "%d:%02d:%02d", v.seconds / 3600, v.seconds / 60 % 60, v.seconds % 60);
    else
        std::snprintf(length, sizeof length, "%02d:%02d", v.seconds / 60, v.seconds % 60);
    char plays[32];
    // Counts from 10000 are given in units of 万 (ten thousand) with one decimal, so 12345 becomes
    // 1.2万次播放; 9999 is still written out in full.
    if (v.playCount >= 10000)
        std::snprintf(plays, sizeof plays, "%.1f万次播放", static_cast<double>(v.playCount) / 10000.0);
    else
        std::snprintf(plays, sizeof plays, "%lld次播放", v.playCount);
    // Both qualities, "tv" and "dvd", lead to this one stream and differ just in the "bits" they
    // claim, so switching between them changes the choice but not the picture.
    std::string stream = vodURL(v.encode);
    return {{"name", v.name},
            {"pic", restBase() + "/poster/" + v.poster},
            {"mid", v.mid},
            {"timelen", length},
            {"timelength", v.seconds},
            {"vinf", plays},
            {"tinf", v.region == "domestic" ? "本地" : "海外"},
            {"purl", restBase() + "/demo/video/" + v.mid},
            {"mpurl", restBase() + "/play/" + v.mid + ".json"},
            {"mpurls",
             {{"tv", {{"url", stream}, {"bits", "300"}, {"default", "1"}, {"download", "0"}}},
              {"dvd", {{"url", stream}, {"bits", "600"}, {"default", "0"}, {"download", "0"}}}}},
            {"title", v.name},
            {"playnum", v.playCount},
            {"rtime", v.releaseTime},
            {"now", nowText(now)}};
}

// page() reports a bad query through `error`, which therefore has to be looked at before the page
// is used. The videos are pointers into catalog_, copied into JSON here before the answer leaves.
Reply Service::Impl::videoList(const Query& q) const {
    std::string error;
    VideoPage page = catalog_.page(q, error);
    if (!error.empty()) return refusal(error);
    std::time_t now = std::time(nullptr);
    sys::Json lists = sys::Json::array();
    for (const Video* v : page.videos) lists.push_back(videoObject(*v, now));
    return envelope({{"num", page.total}, {"pagenum", page.pageCount}, {"lists", lists}});
}

Reply Service::Impl::playDocument(const std::string& mid) const {
    const Video* v = catalog_.find(mid);
    if (!v) return refusal("没有这个视频", 404);
    // The two forms a play-URL document comes in; the client plays the first address of either.
    std::string first = vodURL(v->encode);
    // The spare address is always a different stream: "vod1" gets "vod2", and any other name gets
    // "vod1".
    std::string second = vodURL(v->encode == "vod1" ? "vod2" : "vod1");
    if (v->documentForm == "playlist")
        return json({{"playlist", {{{"urls", {first, second}}}, {{"urls", {second}}}}}});
    // The first size is a number and the second a text, so the client meets both kinds. For a
    // video of 100 seconds the first is 1048576 + 4000000 = 5048576.
    return json({{"return", "succ"},
                 {"data", {{{"size", 1048576 + v->seconds * 40000}, {"url", first}}, {{"size", "524288"}, {"url", second}}}}});
}

// The path is joined to the media folder unchanged. The routes hand in just what their patterns
// matched, word characters with fixed separators and endings, and liveSegment() adds the stream
// name from channels.json. A new caller has to restrict its path likewise.
Reply Service::Impl::mediaFile(const std::string& path, const char* type) const {
    auto data = sys::Files::read(options_.mediaDir + "/" + path);
    if (!data) return html("<h1>404 Not Found</h1>", 404);
    Reply reply;
    reply.contentType = type;
    reply.body = std::move(*data);
    return reply;
}

Reply Service::Impl::livePlaylist(const std::string& channelId) const {
    auto found = live_.find(channelId);
    if (found == live_.end()) return html("<h1>404 Not Found</h1><p>No stream for this channel.</p>", 404);
    // Taken as a double to keep the fraction of a second, which playlistAt() needs to change
    // segments at the right moment. All clients asking at one moment get the same window, as it
    // depends on the clock alone.
    double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    Reply reply;
    reply.contentType = "application/vnd.apple.mpegurl";
    reply.body = found->second.playlistAt(now);
    // The text under this address changes with time, so a stored copy must be checked again before
    // use; a player fed an old window would run out of segments.
    reply.headers["Cache-Control"] = "no-cache";
    return reply;
}

Reply Service::Impl::liveSegment(const std::string& channelId, const std::string& sequence) const {
    auto found = live_.find(channelId);
    const sys::Json* c = channel(channelId);
    // The route lets through digits without a limit on their number. Eighteen of them stay below
    // 10^18 and fit a long long, so stoll() cannot throw for a long one.
    if (found == live_.end() || !c || sequence.size() > 18) return html("<h1>404 Not Found</h1>", 404);
    long long k = std::stoll(sequence);
    // With three files, segment 7 plays file 1 in loop 2. The number is not compared with the
    // current window, so a player that lags behind can still fetch a segment the playlist has
    // dropped.
    int file = found->second.fileOfSegment(k);
    Reply reply = mediaFile("live/" + c->value("stream", std::string()) + "/" + std::to_string(file) + ".ts", "video/mp2t");
    // The decoder measures what it has buffered by the stream's clock and takes a clock that goes
    // back by less than 10 s for no progress: had each loop started the clock over, a stall that
    // ended near a loop's end would never see enough buffered to play on.
    if (reply.status == 200) {
        // Reached only with a segment in the body; the 404 page has no clocks to move.
        const LivePlaylist& live = found->second;
        // Taken modulo the clocks' wrap first, so a long run of loops cannot overflow.
        auto loops = static_cast<uint64_t>(live.loopOfSegment(k)) % TransportStream::kClockWrap;
        // One loop in clock ticks, rounded once to a whole number. Multiplying that by the loop
        // count puts the same step between any two neighbouring loops, where rounding each product
        // would let the steps differ.
        auto loopTicks = static_cast<uint64_t>(std::llround(live.loopLength() * TransportStream::kClockRate));
        TransportStream::shiftClocks(reply.body, loops * loopTicks);
    }
    return reply;
}

// An empty message shows the form for the first time; submitting without a name or password comes
// back here with a text. The form uses GET because route() registers nothing else, and its cancel
// link goes straight to the callback with an error.
Reply Service::Impl::loginForm(const std::string& message) const {
    std::string body =
        "<h1>微博帐号登录</h1>\n<p>授权 Orvaline 使用你的微博帐号。演示服务接受任意用户名和密码；用户名 demo 是演示观众。</p>\n";
    if (!message.empty()) body += "<p><b>" + sys::escapeMarkup(message) + "</b></p>\n";
    body +=
        "<form action=\"/weibo/authorize/submit\" method=\"get\">\n"
        "<input type=\"hidden\" name=\"client_id\" value=\"orvaline\">\n"
        "<p>用户名 <input type=\"text\" name=\"username\"></p>\n"
        "<p>密码 <input type=\"password\" name=\"password\"></p>\n"
        "<p><input type=\"submit\" value=\"登录\"></p>\n</form>\n"
        "<p><a href=\"" + restBase() + "/rest/weibo/callback?error=denied\">取消</a></p>";
    return html(body);
}

// Runs once for each new server, since the routes belong to the server object. A pattern is a
// regular expression that has to match the whole path, so "/list/video/" does not swallow
// "/list/video/tags", and bracketed parts reach the handlers through req.matches.
void Service::Impl::addRoutes() {
    // REST host.
    route("/rest/channel/all", [this](auto& req) { return channelList(query(req)); });
    route("/rest/program/playing", [this](auto& req) { return programmes(query(req)); });
    route("/rest/comment/top100/", [this](auto& req) { return commentPage(query(req)); });
    route("/rest/comment/report/", [this](auto& req) { return commentPost(req); });
    route("/rest/vote/voting/", [this](auto& req) { return votes(query(req)); });
    route("/rest/vote/report/", [this](auto& req) { return votePost(req); });
    route("/rest/app/update/", [this](auto& req) { return update(query(req)); });
    route("/rest/user/feedback/", [this](auto& req) { return feedback(req); });

    // The sign-in chain: REST host -> login form on the login host -> back to the REST host.
    route("/rest/weibo/login", [this](auto&) {
        Reply reply = html("<p>正在前往登录页…</p>", 302);
        reply.headers["Location"] = loginBase() + "/weibo/authorize?client_id=orvaline";
        return reply;
    });
    route("/weibo/authorize", [this](auto&) { return loginForm(""); });
    route("/weibo/authorize/submit", [this](auto& req) {
        Query q = query(req);
        std::string username = q.count("username") ? q["username"] : "";
        std::string password = q.count("password") ? q["password"] : "";
        // The password just has to be there; it is neither compared nor passed on. The code in the
        // redirect is made from the user name alone, and the callback turns it back into that
        // name.
        if (username.empty() || password.empty()) return loginForm("请输入用户名和密码");
        Reply reply = html("<p>登录成功，正在返回…</p>", 302);
        reply.headers["Location"] = restBase() + "/rest/weibo/callback?code=" + Accounts::codeFor(username);
        return reply;
    });
    route("/rest/weibo/callback", [this](auto& req) {
        Query q = query(req);
        // Tested first because a cancelled sign-in brings "error" and no code, and would otherwise
        // be reported as an invalid code.
        if (q.count("error")) return refusal("用户取消了授权");
        auto username = Accounts::usernameOf(q.count("code") ? q["code"] : "");
        if (!username) return refusal("授权码无效");
        Account account = accounts_.accountOf(*username);
        {
            std::lock_guard lock(namesMutex_);
            // Stored before the answer goes out, so a comment sent right after the sign-in already
            // finds the name for its uid.
            signedInNames_[account.uid] = account.name;
        }
        // Recorded after the checks, unlike the posts: a "signin" entry therefore stands for a
        // sign-in that succeeded.
        log_.record("signin", req.path, req.params);
        return json({{"return", "True"}, {"uid", account.uid}, {"name", account.name}});
    });
    // Fixed answers for trying the client's page check.
    route("/rest/weibo/denied", [](auto&) { return refusal("用户取消了授权"); });
    route("/rest/weibo/expired", [](auto&) { return html("<h1>404 Not Found</h1><p>登录页已过期。</p>", 404); });
    route("/weibo/impostor", [](auto&) {
        // A success answer from the login host: the client must sign nobody in from it.
        return json({{"return", "True"}, {"uid", "66666"}, {"name", "冒名者"}});
    });

    // List JSON host, below /list.
    route("/list/video/tags", [this](auto& req) {
        Query q = query(req);
        return filterTags(q.count("videotype") ? q["videotype"] : "");
    });
    route("/list/list/tags", [this](auto& req) {
        Query q = query(req);
        return filterTags(q.count("type") ? q["type"] : "");
    });
    route("/list/video/", [this](auto& req) { return videoList(query(req)); });

    // Statistics host (below /stat) and push host (below /api): recorded.
    route(R"(/stat/ecom_mobile/(hbootstrap|hbuffer|hstuck|hplaytm))", [this](auto& req) {
        log_.record("stat", req.path, req.params);
        Reply reply;
        reply.contentType = "text/plain; charset=utf-8";
        reply.body = "ok";
        return reply;
    });
    route("/api/regist.php", [this](auto& req) {
        log_.record("push", req.path, req.params);
        Query q = query(req);
        // The token must be present and not empty, while for deviceid being present is enough.
        // This host answers with "succ" and "fail" in place of "True" and "False".
        if (!q.count("devicetoken") || q["devicetoken"].empty() || !q.count("deviceid"))
            return json({{"return", "fail"}, {"errinfo", "缺少设备信息"}});
        return json({{"return", "succ"}});
    });

    // Addresses that records carry: play-URL documents, streams, posters.
    route(R"(/play/(\w+)\.json)", [this](auto& req) { return playDocument(req.matches[1]); });
    route(R"(/live/(\w+)/index\.m3u8)", [this](auto& req) { return livePlaylist(req.matches[1]); });
    route(R"(/live/(\w+)/(\d+)\.ts)", [this](auto& req) { return liveSegment(req.matches[1], req.matches[2]); });
    route(R"(/vod/(\w+)/index\.m3u8)", [this](auto& req) {
        return mediaFile("vod/" + std::string(req.matches[1]) + "/index.m3u8", "application/vnd.apple.mpegurl");
    });
    route(R"(/vod/(\w+)/(\d{1,6})\.ts)", [this](auto& req) {
        return mediaFile("vod/" + std::string(req.matches[1]) + "/" + std::string(req.matches[2]) + ".ts", "video/mp2t");
    });
    // Accepts a file name or one folder and a file name, as in "a.jpg" or "b/a.jpg". matches[1] is
    // the outer bracket and holds the whole of it; the inner one would give just the last part.
    route(R"(/poster/(\w+(/\w+)?\.jpg))", [this](auto& req) {
        // Recorded whether or not the picture exists, so the log shows what the image loader asked
        // for.
        log_.record("poster", req.path, req.params);
        return mediaFile("poster/" + std::string(req.matches[1]), "image/jpeg");
    });
    route(R"(/demo/video/(\w+))", [this](auto& req) {
        const Video* v = catalog_.find(req.matches[1]);
        if (!v) return html("<h1>404 Not Found</h1>", 404);
        return html("<h1>" + sys::escapeMarkup(v->name) + "</h1>\n<p>" + sys::escapeMarkup(v->releaseTime) + "</p>");
    });
    route("/demo/download", [](auto&) {
        return html("<h1>Orvaline 1.1.0</h1>\n<p>这是演示服务的下载页；新版本并不存在。</p>");
    });

    // The service's own pages.
    route("/demo/log", [this](auto& req) {
        Query q = query(req);
        return json({{"return", "True"}, {"data", log_.entries(q.count("kind") ? q["kind"] : "")}});
    });
    route("/demo/fault", [this](auto& req) {
        std::string error;
        auto fault = FaultSwitch::parse(query(req), error);
        // A bad query is the client's error and gets status 400, with the text that parse() wrote.
        // Nothing is armed then, and faults armed earlier stay. On success the answer lists all
        // armed faults, so the effect can be seen at once.
        if (!fault) return refusal(error, 400);
        faults_.arm(*fault);
        return json({{"return", "True"}, {"data", faults_.armed()}});
    });
    route("/demo/fault/clear", [this](auto&) {
        faults_.clear();
        return json({{"return", "True"}, {"data", faults_.armed()}});
    });
    route("/", [this](auto&) {
        return html("<h1>Orvaline demo service</h1>\n<ul>\n<li>REST host: " + restBase() + "</li>\n<li>list host: " +
                    restBase() + "/list</li>\n<li>statistics host: " + restBase() + "/stat</li>\n<li>push host: " +
                    restBase() + "/api</li>\n<li>login pages: " + loginBase() + "/weibo/authorize</li>\n<li><a href=\"/demo/log\">" +
                    "what was received</a></li>\n</ul>");
    });
}

Service::Service() : Service(Options{}) {}
Service::Service(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}
// Defined here, where Impl is a complete type, because the owning pointer needs that to delete it.
// Deleting it also stops a running service.
Service::~Service() = default;

std::optional<std::string> Service::start(int port) { return impl_->start(port); }
void Service::stop() { impl_->stop(); }
bool Service::isRunning() const { return impl_->running(); }
int Service::port() const { return impl_->port(); }
std::string Service::restBase() const { return impl_->restBase(); }
// The list, statistics and push hosts are path prefixes on the one server; they must agree with
// the patterns in addRoutes().
std::string Service::listBase() const { return impl_->restBase() + "/list"; }
std::string Service::statBase() const { return impl_->restBase() + "/stat"; }
std::string Service::pushBase() const { return impl_->restBase() + "/api"; }
std::string Service::loginBase() const { return impl_->loginBase(); }
sys::Json Service::log() const { return impl_->log(); }

std::string Service::defaultDataDir() { return ORV_DEMO_DATA_DIR; }
std::string Service::defaultMediaDir() { return ORV_DEMO_MEDIA_DIR; }

}  // namespace demo
