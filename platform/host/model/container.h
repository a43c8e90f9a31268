// A host container: typed values under Int32 keys, in the order they were first entered.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace tshost {

struct Value {
    enum class Type : uint8_t { Bool, Int32, Float };
    Type type = Type::Int32;
    bool b = false;
    int32_t i = 0;
    double f = 0.0;

    static Value Bool(bool v) {
        Value x;
        x.type = Type::Bool;
        x.b = v;
        return x;
    }
    static Value Int32(int32_t v) {
        Value x;
        x.type = Type::Int32;
        x.i = v;
        return x;
    }
    static Value Float(double v) {
        Value x;
        x.type = Type::Float;
        x.f = v;
        return x;
    }
};

class Container {
public:
    struct Entry {
        int32_t key;
        Value value;
    };

    // Entering a key that exists replaces its value in place.
    void Set(int32_t key, const Value& v) {
        for (auto& e : entries_)
            if (e.key == key) {
                e.value = v;
                return;
            }
        entries_.push_back({key, v});
    }
    // For a reader that has made sure the key is new: no scan, so long files stay linear.
    void Append(int32_t key, const Value& v) { entries_.push_back({key, v}); }
    const Value* Find(int32_t key) const {
        for (auto& e : entries_)
            if (e.key == key) return &e.value;
        return nullptr;
    }
    // Typed reads: the default when the key is absent or holds another type.
    bool GetBool(int32_t key, bool def) const {
        const Value* v = Find(key);
        return v && v->type == Value::Type::Bool ? v->b : def;
    }
    int32_t GetInt32(int32_t key, int32_t def) const {
        const Value* v = Find(key);
        return v && v->type == Value::Type::Int32 ? v->i : def;
    }
    double GetFloat(int32_t key, double def) const {
        const Value* v = Find(key);
        return v && v->type == Value::Type::Float ? v->f : def;
    }
    const std::vector<Entry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace tshost
