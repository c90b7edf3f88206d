#pragma once
// Folder permissions that hold even for root: while the object lives, the calling thread
// drops the capabilities that let root read and write past them (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH); they come back when it goes. Capabilities belong to a thread, so
// the rest of the test program keeps them. Holds() is false when a root thread could not
// drop them (the test then cannot make a folder read-only for itself).
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class CWithoutFileOverride {
public:
    CWithoutFileOverride()
    {
        if (geteuid() != 0 || syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~CWithoutFileOverride()
    {
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
    }
    CWithoutFileOverride(const CWithoutFileOverride&) = delete;
    CWithoutFileOverride& operator=(const CWithoutFileOverride&) = delete;

    bool Holds() const { return geteuid() != 0 || m_dropped; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};
