#pragma once

#include <cstdint>

namespace orv {

// Reference counting of toolkit objects: made with one reference, deleted by the last forget().
// Toolkit objects live on the user-interface thread, so the count is a plain integer.
class CBaseObject {
public:
    CBaseObject() = default;
    virtual ~CBaseObject() = default;
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;

    void remember() { ++references_; }
    void forget() {
        if (--references_ == 0) delete this;
    }
    int32_t getNbReference() const { return references_; }

private:
    int32_t references_ = 1;
};

}  // namespace orv
