/*
 * Turns a list of jobs into stage runs by way of long-lived processes, one per seed, that hold a
 * booted game and fork a child for a job. Play sends a job down that seed's socket pair, the child
 * plays it and answers on the end it inherited, and Play files the answer under the job's id.
 * Records are raw struct bytes, which works because both ends are forks of one program and share
 * its memory layout. Closing the pool's end is the signal to stop: the booted process then waits
 * for its running plays and exits.
 */
#include "tools/StagePool.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "engine/log/LogCapture.h"
#include "engine/render/PictureCache.h"
#include "engine/time/Time.h"

namespace {
// Records on a sequenced-packet socket: one send is one record, whole, whoever sends it, so
// the plays of one booted game can all answer on the one socket they inherit.

struct JobHead {
    std::uint32_t id;
    std::int32_t mode, stage;
    std::uint32_t launches;
};

// The fixed part of an answer; the problem text follows it, problemSize bytes long. A field added
// to StageRun reaches the pool only if it is added here and in both SendRun and ParseRun.
struct RunHead {
    std::uint32_t id;
    std::uint8_t placed, cleared, failed;
    std::int32_t rating, enemies, enemiesDead, launches;
    float damage, seconds;
    unsigned long long stateHash;
    std::uint32_t problemSize;
};

// The receive buffer's size. A longer record is cut off by recv and its tail lost, after which the
// exact size checks in ParseJob and ParseRun reject it.
constexpr size_t kMaxRecord = 64 * 1024;

// MSG_NOSIGNAL makes a closed peer show up as false here; without it the SIGPIPE would by default
// kill the sender.
bool SendRecord(int fd, const std::string& bytes) {
    for (;;) {
        const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n == static_cast<ssize_t>(bytes.size())) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

/// One record; empty at the end of the stream (or on an error).
std::string ReceiveRecord(int fd) {
    std::string bytes(kMaxRecord, '\0');
    for (;;) {
        const ssize_t n = recv(fd, bytes.data(), bytes.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return bytes;
    }
}

// Copies the object's memory as it stands, so T must be trivially copyable: a string or vector
// would send its pointers, which mean nothing in the other process.
template <class T>
void Append(std::string& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

bool SendJob(int fd, std::uint32_t id, const PlayJob& job) {
    std::string bytes;
    Append(bytes, JobHead{id, job.mode, job.stage, static_cast<std::uint32_t>(job.plan.size())});
    for (const auto& l : job.plan) Append(bytes, l);
    return SendRecord(fd, bytes);
}

bool ParseJob(const std::string& bytes, std::uint32_t& id, PlayJob& job) {
    JobHead head{};
    if (bytes.size() < sizeof head) return false;
    std::memcpy(&head, bytes.data(), sizeof head);
    // The length must match exactly: a head that says 2 launches needs sizeof head plus two
    // LaunchPlans, no more and no less. This also keeps the memcpy below inside the record.
    if (bytes.size() != sizeof head + head.launches * sizeof(LaunchPlan)) return false;
    id = head.id;
    job.mode = head.mode;
    job.stage = head.stage;
    job.plan.resize(head.launches);
    if (head.launches) std::memcpy(job.plan.data(), bytes.data() + sizeof head, head.launches * sizeof(LaunchPlan));
    return true;
}

bool SendRun(int fd, std::uint32_t id, const StageRun& r) {
    // Clipping the text keeps the whole answer far below kMaxRecord, so a long message cannot make
    // the record unreadable.
    const std::string problem = r.problem.substr(0, 4096);
    std::string bytes;
    Append(bytes, RunHead{id, r.placed, r.cleared, r.failed, r.rating, r.enemies, r.enemiesDead, r.launches, r.damage,
                          r.seconds, r.stateHash, static_cast<std::uint32_t>(problem.size())});
    bytes += problem;
    return SendRecord(fd, bytes);
}

bool ParseRun(const std::string& bytes, std::uint32_t& id, StageRun& r) {
    RunHead head{};
    if (bytes.size() < sizeof head) return false;
    std::memcpy(&head, bytes.data(), sizeof head);
    if (bytes.size() != sizeof head + head.problemSize) return false;
    id = head.id;
    r.placed = head.placed;
    r.cleared = head.cleared;
    r.failed = head.failed;
    r.rating = head.rating;
    r.enemies = head.enemies;
    r.enemiesDead = head.enemiesDead;
    r.launches = head.launches;
    r.damage = head.damage;
    r.seconds = head.seconds;
    r.stateHash = head.stateHash;
    r.problem.assign(bytes.data() + sizeof head, head.problemSize);
    return true;
}

StageRun Problem(std::string why) {
    StageRun r;
    r.problem = std::move(why);
    return r;
}

std::string HowItEnded(int status) {
    if (WIFSIGNALED(status)) return "the play died (signal " + std::to_string(WTERMSIG(status)) + ")";
    return "the play ended without a result (status " + std::to_string(WEXITSTATUS(status)) + ")";
}

/// The booted game's process: boots once, then forks a play for every job until the pool closes
/// its end. Never returns.
[[noreturn]] void ServeBooted(const std::filesystem::path& content, const std::filesystem::path& data,
                              std::uint32_t seed, const std::function<void()>& beforeStage, int fd) {
    // Were SIGCHLD inherited as ignored, the kernel would discard ended plays by itself and
    // waitpid could not tell how they ended.
    std::signal(SIGCHLD, SIG_DFL);
    eng::LogCapture quiet(std::getenv("RH_STAGE_LOG") != nullptr);  // RH_STAGE_LOG=1 shows the runs' log
    StageSession session(content, data, seed, true, true);
    session.beforeStage = beforeStage;
    const bool booted = session.Boot();
    // The boot's pictures go to disk now: the plays are forked without the thread that writes them.
    eng::PictureCache::FinishWriting();
    StageRun bootFailed;
    bootFailed.problem = session.problem;
    bootFailed.seconds = static_cast<float>(eng::Time::TimeSinceStart());
    std::map<pid_t, std::uint32_t> plays;
    // Collects ended plays and answers for those that failed; a play that exits with 0 has already
    // sent its own run. With wait set it blocks until one known play has ended, otherwise it takes
    // what has ended so far and returns.
    auto reap = [&](bool wait) {
        int status = 0;
        for (pid_t pid; (pid = waitpid(-1, &status, wait ? 0 : WNOHANG)) > 0;) {
            auto it = plays.find(pid);
            if (it == plays.end()) continue;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) SendRun(fd, it->second, Problem(HowItEnded(status)));
            plays.erase(it);
            if (wait) return;
        }
    };
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // While plays run, look in on them now and then: one that dies sends nothing itself.
        const int ready = poll(&p, 1, plays.empty() ? -1 : 20);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            const std::string record = ReceiveRecord(fd);
            if (record.empty()) break;  // the pool has closed: no more plays
            std::uint32_t id = 0;
            PlayJob job;
            if (!ParseJob(record, id, job)) break;
            // After a failed boot the process stays up and gives each job the same reason, so the
            // boot is not tried again per job.
            if (!booted) {
                SendRun(fd, id, bootFailed);
                continue;
            }
            // Text still in stdio buffers would be copied into the child and printed twice.
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                const StageRun run = PlayBooted(session, job.mode, job.stage, job.plan);
                std::fflush(nullptr);
                // _exit leaves without running the destructors and exit handlers of the game state
                // copied from the parent. Status 3 means the run could not be sent, which reap
                // then reports as a problem.
                _exit(SendRun(fd, id, run) ? 0 : 3);
            }
            if (pid < 0)
                SendRun(fd, id, Problem(std::string("a play could not be started: ") + std::strerror(errno)));
            else
                plays[pid] = id;
        }
        reap(false);
    }
    while (!plays.empty()) reap(true);
    std::fflush(nullptr);
    _exit(0);
}
}  // namespace

StagePool::StagePool(std::filesystem::path contentDir, std::filesystem::path dataDir, std::function<void()> beforeStage)
    : content_(std::move(contentDir)), data_(std::move(dataDir)), beforeStage_(std::move(beforeStage)) {}

StagePool::~StagePool() {
    for (auto& [seed, b] : booted_) Stop(b);
}

// The close has to come before the wait: the booted process leaves its loop on seeing the stream
// end, so waiting first would hang.
void StagePool::Stop(Booted& b) {
    if (b.fd >= 0) close(b.fd);
    b.fd = -1;
    if (b.pid > 0) {
        int status = 0;
        while (waitpid(b.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    b.pid = -1;
}

// The pointer stays good until the seed's entry is erased, since map nodes do not move when others
// are added.
StagePool::Booted* StagePool::BootedFor(std::uint32_t seed) {
    if (auto it = booted_.find(seed); it != booted_.end()) return &it->second;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) return nullptr;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The other booted games' ends stay with the pool, or they would never see it close.
        for (auto& [s, b] : booted_) close(b.fd);
        ServeBooted(content_, data_ / ("seed-" + std::to_string(seed)), seed, beforeStage_, fds[1]);
    }
    // The pool must drop its copy of the child's end, or the stream would stay open after the
    // booted process and its plays have gone and Play would wait forever.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return nullptr;
    }
    return &(booted_[seed] = Booted{pid, fds[0]});
}

// A job's id is its index, so runs come back in job order whatever order the plays finish in. With
// 10 jobs and 4 workers, four are sent at first and another follows as each answer arrives. The
// limit counts plays across the seeds together, and a workers value below 1 counts as 1.
std::vector<StageRun> StagePool::Play(const std::vector<PlayJob>& jobs, int workers) {
    std::vector<StageRun> runs(jobs.size());
    std::map<std::uint32_t, std::set<std::uint32_t>> waiting;  // per seed, the jobs sent and not answered
    size_t next = 0, answered = 0;
    int running = 0;
    auto fail = [&](std::uint32_t id, const std::string& why) {
        runs[id] = Problem(why);
        ++answered;
    };
    while (answered < jobs.size()) {
        for (; running < std::max(1, workers) && next < jobs.size(); ++next) {
            const auto id = static_cast<std::uint32_t>(next);
            Booted* b = BootedFor(jobs[next].seed);
            if (!b || !SendJob(b->fd, id, jobs[next])) {
                fail(id, "the booted game could not be reached");
                continue;
            }
            waiting[jobs[next].seed].insert(id);
            ++running;
        }
        std::vector<pollfd> fds;
        std::vector<std::uint32_t> seeds;
        for (auto& [seed, ids] : waiting)
            if (!ids.empty()) {
                fds.push_back({booted_[seed].fd, POLLIN, 0});
                seeds.push_back(seed);
            }
        // With nothing in flight the loop above has gone through the remaining jobs and failed
        // each one, so polling no sockets would block for good.
        if (fds.empty()) continue;
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            auto& ids = waiting[seeds[i]];
            const std::string record = ReceiveRecord(fds[i].fd);
            std::uint32_t id = 0;
            StageRun run;
            // Erasing the id doubles as a check that the job is still waiting, so a second answer
            // for it changes neither the run nor the counts.
            if (!record.empty() && ParseRun(record, id, run) && ids.erase(id)) {
                runs[id] = std::move(run);
                ++answered;
                --running;
                continue;
            }
            if (!record.empty()) continue;
            // The booted game's process is gone: what it had not answered fails, and the
            // next job under this seed boots it again.
            for (auto lost : ids) fail(lost, "the booted game's process ended");
            // The lost jobs give their places back; otherwise fewer plays would run from here on,
            // or none.
            running -= static_cast<int>(ids.size());
            ids.clear();
            Stop(booted_[seeds[i]]);
            booted_.erase(seeds[i]);
        }
    }
    // Anything left unanswered after a poll error.
    for (auto& [seed, ids] : waiting)
        for (auto lost : ids) runs[lost] = Problem("the booted game did not answer");
    return runs;
}
