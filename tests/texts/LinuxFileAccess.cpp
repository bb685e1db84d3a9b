// What the tests learn of this process's open files and file permissions:
// Linux's own calls.
#include "tests/texts/TextsTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <linux/capability.h>
#include <stdexcept>
#include <sys/syscall.h>
#include <unistd.h>

namespace texts_testing {

// Counts this process's descriptors that lead to the file. Each entry in /proc/self/fd is a
// symlink to what was opened, so each link target is compared with the canonical path of path. A
// path that is itself a symlink is therefore matched by the file it resolves to.
int openDescriptorsOf(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    int count = 0;
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds.filePath(fd)) == target)
            ++count;
    }
    return count;
}

// The header carries the version 3 interface, and data is sized for it; both are filled by capget.
struct WithoutFileOverride::Saved {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

WithoutFileOverride::WithoutFileOverride() : saved_(new Saved)
{
    // A constructor that throws runs no destructor, so saved_ is deleted here before throwing.
    if (syscall(SYS_capget, &saved_->header, saved_->data) != 0) {
        delete saved_;
        throw std::runtime_error("capget failed");
    }
    Saved lowered = *saved_;
    // Clears both bits only in the effective set of the first 32-bit word, so permission checks
    // apply even with these capabilities held. The permitted set is left as it was, so the
    // destructor can raise them again.
    lowered.data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    if (syscall(SYS_capset, &lowered.header, lowered.data) != 0) {
        delete saved_;
        throw std::runtime_error("capset failed");
    }
}

WithoutFileOverride::~WithoutFileOverride()
{
    // Sets back the capabilities read at construction; the result of capset is not checked.
    syscall(SYS_capset, &saved_->header, saved_->data);
    delete saved_;
}

} // namespace texts_testing
