#pragma once
// Every live instance of a component class, without walking the scene: the renderer asks for
// its renderers, cameras and lights each frame. A class derives from Registered<Itself>; an
// instance registers when it is made (also as a copy by Instantiate) and leaves when it is
// deleted. Callers filter by isActiveAndEnabled().
#include <cstddef>
#include <vector>

namespace velmora {

template <class T> class Registered {
  public:
    // In registration order, except that a removal moves the last instance into the gap.
    static std::vector<T*> instances() {
        std::vector<T*> out;
        out.reserve(list().size());
        for (Registered* r : list())
            out.push_back(static_cast<T*>(r));
        return out;
    }
    static size_t instanceCount() { return list().size(); }
    template <class F> static void forEachInstance(F&& f) {
        for (size_t i = 0; i < list().size(); ++i)
            f(*static_cast<T*>(list()[i]));
    }

  protected:
    Registered() { add(); }
    Registered(const Registered&) { add(); }
    Registered& operator=(const Registered&) { return *this; }
    ~Registered() { remove(); }

  private:
    // Never destroyed: objects of a scene still open at exit leave after static destructors ran.
    static std::vector<Registered*>& list() {
        static auto* l = new std::vector<Registered*>();
        return *l;
    }
    void add() {
        index_ = list().size();
        list().push_back(this);
    }
    void remove() {
        auto& l = list();
        size_t last = l.size() - 1;
        if (index_ != last) {
            l[index_] = l[last];
            l[index_]->index_ = index_;
        }
        l.pop_back();
    }
    size_t index_ = 0;
};

} // namespace velmora
