#include "engine/spline/Spline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Points closer than this are one point: a zero knot interval has no direction.
constexpr double kRepeatedPoint = 1e-3;
constexpr int kMinSamplesPerSegment = 4;
// Bounds the table of an absurd samplesPerMetre; 1 cm spacing is far finer than any use.
constexpr double kMaxSamplesPerMetre = 100.0;

// Five-point Gauss-Legendre on [-1, 1]: exact for polynomials up to degree 9, so the speed of a
// cubic over a short piece of curve integrates to well below a micrometre.
constexpr double kGaussX[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                               0.9061798459386640};
constexpr double kGaussW[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                               0.2369268850561891};

// NaN goes to 0, like a parameter never set.
double clampUnit(double t) {
    if (!(t >= 0)) return 0;
    return t > 1 ? 1 : t;
}

bool finite(const Vector3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Cubic Hermite on [0, 1] from value p0 with slope m0 to p1 with slope m1.
double hermite(double p0, double p1, double m0, double m1, double x) {
    double x2 = x * x, x3 = x2 * x;
    return (2 * x3 - 3 * x2 + 1) * p0 + (x3 - 2 * x2 + x) * m0 + (-2 * x3 + 3 * x2) * p1 + (x3 - x2) * m1;
}

double hermiteSlope(double p0, double p1, double m0, double m1, double x) {
    double x2 = x * x;
    return (6 * x2 - 6 * x) * p0 + (3 * x2 - 4 * x + 1) * m0 + (-6 * x2 + 6 * x) * p1 + (3 * x2 - 2 * x) * m1;
}

} // namespace

// Bucket b of a sorted table holds the first index that a value in the b-th equal slice of the
// table's range can land on, so a lookup binary-searches only the one or two entries of its
// slice: the search does not miss its guesses across the whole table.
void Spline::SortedIndex::build(const std::vector<double>& v) {
    size_t count = std::max<size_t>(1, v.size());
    double range = v.back() - v.front();
    scale = range > 0 ? double(count) / range : 0;
    first.assign(count + 1, 0);
    size_t k = 0;
    for (size_t b = 0; b <= count; ++b) {
        double x = v.front() + double(b) / double(count) * range;
        while (k + 1 < v.size() && v[k + 1] <= x)
            ++k;
        first[b] = static_cast<int>(k > 0 ? k - 1 : 0); // one back: slice edges round both ways
    }
    first.back() = static_cast<int>(v.size()) - 1;
}

int Spline::SortedIndex::find(const std::vector<double>& v, double x) const {
    int count = static_cast<int>(first.size()) - 1;
    double pos = (x - v.front()) * scale;
    int b = pos >= 0 ? (pos < count ? static_cast<int>(pos) : count - 1) : 0;
    int lo = first[b], hi = std::min(first[b + 1] + 2, static_cast<int>(v.size()));
    return static_cast<int>(std::upper_bound(v.begin() + lo, v.begin() + hi, x) - v.begin()) - 1;
}

void Spline::Awake() {
    if (!initialized_ && !controlPoints.empty()) Build();
}

void Spline::Build() {
    segments_.clear();
    knots_.clear();
    tableT_.clear();
    tableS_.clear();
    tableV_.clear();
    single_ = Vector3(0);
    length_ = 0;
    initialized_ = false;

    const std::string who = gameObject() ? "spline of " + gameObject()->name : std::string("spline");
    std::vector<glm::dvec3> pts;
    pts.reserve(controlPoints.size());
    pointSegment_.assign(controlPoints.size(), 0);
    bool dropped = false;
    for (size_t i = 0; i < controlPoints.size(); ++i) {
        const Vector3& p = controlPoints[i];
        if (!finite(p)) {
            dropped = true;
        } else if (pts.empty() || glm::length(glm::dvec3(p) - pts.back()) >= kRepeatedPoint) {
            pts.emplace_back(p);
        }
        pointSegment_[i] = pts.empty() ? 0 : static_cast<int>(pts.size()) - 1;
    }
    if (dropped) Log::error(who + ": control points that are not finite numbers were left out");
    if (pts.empty()) {
        Log::error(who + ": no control points, nothing to follow");
        return;
    }
    if (pts.size() == 1) {
        single_ = Vector3(pts[0]);
        initialized_ = true;
        return;
    }

    const size_t n = pts.size();
    const bool closed = n >= 3 && glm::length(pts.front() - pts.back()) < kRepeatedPoint;
    if (closed) pts.back() = pts.front();
    const glm::dvec3 before = closed ? pts[n - 2] : 2.0 * pts[0] - pts[1];
    const glm::dvec3 after = closed ? pts[1] : 2.0 * pts[n - 1] - pts[n - 2];

    // Centripetal knots: the square root of each chord.
    std::vector<double> knot(n, 0.0);
    for (size_t i = 1; i < n; ++i)
        knot[i] = knot[i - 1] + std::sqrt(glm::length(pts[i] - pts[i - 1]));
    const double total = knot.back();

    segments_.reserve(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const glm::dvec3 p0 = i == 0 ? before : pts[i - 1];
        const glm::dvec3 p1 = pts[i], p2 = pts[i + 1];
        const glm::dvec3 p3 = i + 2 == n ? after : pts[i + 2];
        double d1 = std::sqrt(glm::length(p2 - p1));
        double d0 = std::sqrt(glm::length(p1 - p0));
        double d2 = std::sqrt(glm::length(p3 - p2));
        if (d0 < 1e-6) d0 = d1; // a closed spline folding back on its neighbour
        if (d2 < 1e-6) d2 = d1;
        // Tangents at p1 and p2 per unit of knot, then per unit of this segment's u.
        glm::dvec3 m1 = (p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1;
        glm::dvec3 m2 = (p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2;
        m1 *= d1;
        m2 *= d1;
        Segment s;
        s.d = p1;
        s.c = m1;
        s.b = -3.0 * p1 + 3.0 * p2 - 2.0 * m1 - m2;
        s.a = 2.0 * p1 - 2.0 * p2 + m1 + m2;
        segments_.push_back(s);
    }
    knots_.resize(n);
    for (size_t i = 0; i < n; ++i)
        knots_[i] = knot[i] / total;
    knots_.back() = 1.0;

    // The arc-length table: samples evenly spaced in u within each segment, at least
    // kMinSamplesPerSegment of them, so sharp bends get their own samples.
    double perMetre =
        std::isfinite(samplesPerMetre) ? std::clamp(double(samplesPerMetre), 0.0, kMaxSamplesPerMetre) : 0;
    auto speedU = [](const Segment& s, double u) {
        return glm::length((3.0 * s.a * u + 2.0 * s.b) * u + s.c);
    };
    auto pieceLength = [&](const Segment& s, double u0, double u1) {
        double half = 0.5 * (u1 - u0), mid = 0.5 * (u0 + u1), sum = 0;
        for (int g = 0; g < 5; ++g)
            sum += kGaussW[g] * speedU(s, mid + half * kGaussX[g]);
        return sum * half;
    };
    double arc = 0;
    for (size_t i = 0; i < segments_.size(); ++i) {
        const Segment& s = segments_[i];
        double estimate = 0;
        for (int k = 0; k < 16; ++k)
            estimate += pieceLength(s, k / 16.0, (k + 1) / 16.0);
        int count = std::max(kMinSamplesPerSegment, static_cast<int>(std::ceil(estimate * perMetre)));
        double t0 = knots_[i], dt = knots_[i + 1] - knots_[i];
        for (int j = 0; j < count; ++j) {
            double u0 = double(j) / count, u1 = double(j + 1) / count;
            tableT_.push_back(t0 + u0 * dt);
            tableS_.push_back(arc);
            tableV_.push_back(speedU(s, u0) / dt);
            arc += pieceLength(s, u0, u1);
        }
    }
    tableT_.push_back(1.0);
    tableS_.push_back(arc);
    tableV_.push_back(speedU(segments_.back(), 1.0) / (knots_[n - 1] - knots_[n - 2]));
    knotIndex_.build(knots_);
    tIndex_.build(tableT_);
    sIndex_.build(tableS_);
    length_ = static_cast<float>(arc);
    initialized_ = true;
}

// ---------------------------------------------------------------- evaluation

int Spline::segmentOf(double t, double& u) const {
    t = clampUnit(t);
    int last = static_cast<int>(segments_.size()) - 1;
    int i = knotIndex_.find(knots_, t);
    i = std::clamp(i, 0, last);
    u = std::clamp((t - knots_[i]) / (knots_[i + 1] - knots_[i]), 0.0, 1.0);
    return i;
}

glm::dvec3 Spline::evaluateRaw(double t) const {
    double u;
    const Segment& s = segments_[segmentOf(t, u)];
    return ((s.a * u + s.b) * u + s.c) * u + s.d;
}

glm::dvec3 Spline::derivativeRaw(double t) const {
    double u;
    int i = segmentOf(t, u);
    const Segment& s = segments_[i];
    return ((3.0 * s.a * u + 2.0 * s.b) * u + s.c) / (knots_[i + 1] - knots_[i]);
}

// Arc length at t: cubic Hermite between the table's samples, using ds/dt at both ends, so
// the error falls with the fourth power of the sample spacing.
double Spline::lengthAt(double t) const {
    t = clampUnit(t);
    int last = static_cast<int>(tableT_.size()) - 2;
    int k = tIndex_.find(tableT_, t);
    k = std::clamp(k, 0, last);
    double h = tableT_[k + 1] - tableT_[k];
    double x = std::clamp((t - tableT_[k]) / h, 0.0, 1.0);
    return hermite(tableS_[k], tableS_[k + 1], tableV_[k] * h, tableV_[k + 1] * h, x);
}

// The inverse of lengthAt: the Hermite of t over s as a first guess, then Newton on lengthAt's
// own piece so that both directions agree to rounding.
double Spline::parameterAt(double metres) const {
    double total = tableS_.back();
    double s = !(metres >= 0) ? 0 : std::min(metres, total);
    int last = static_cast<int>(tableS_.size()) - 2;
    int k = sIndex_.find(tableS_, s);
    k = std::clamp(k, 0, last);
    double s0 = tableS_[k], s1 = tableS_[k + 1], ds = s1 - s0;
    double h = tableT_[k + 1] - tableT_[k];
    if (ds <= 0) return tableT_[k];
    double y = std::clamp((s - s0) / ds, 0.0, 1.0);
    double v0 = tableV_[k] * h, v1 = tableV_[k + 1] * h; // ds per unit of the piece
    double x = y;
    if (v0 > ds * 1e-6 && v1 > ds * 1e-6) x = std::clamp(hermite(0, 1, ds / v0, ds / v1, y), 0.0, 1.0);
    for (int iter = 0; iter < 2; ++iter) {
        double f = hermite(s0, s1, v0, v1, x) - s;
        double df = hermiteSlope(s0, s1, v0, v1, x);
        if (!(df > 0)) break;
        x = std::clamp(x - f / df, 0.0, 1.0);
    }
    return tableT_[k] + x * h;
}

// ---------------------------------------------------------------- queries

float Spline::DistanceToParameter(float metres) const {
    if (segments_.empty()) return 0;
    return static_cast<float>(parameterAt(metres));
}

float Spline::ParameterToDistance(float t) const {
    if (segments_.empty()) return 0;
    return static_cast<float>(lengthAt(t));
}

Vector3 Spline::GetPosition(float t) const {
    if (segments_.empty()) return single_;
    return Vector3(evaluateRaw(t));
}

Vector3 Spline::GetTangent(float t) const {
    if (segments_.empty()) return {0, 0, 1};
    glm::dvec3 d = derivativeRaw(t);
    double len = glm::length(d);
    if (len < 1e-12) {
        double u;
        const Segment& s = segments_[segmentOf(t, u)];
        d = s.a + s.b + s.c; // the segment's chord
        len = glm::length(d);
        if (len < 1e-12) return {0, 0, 1};
    }
    return Vector3(d / len);
}

Quaternion Spline::GetOrientation(float t, Vector3 up) const {
    return math::lookRotation(GetTangent(t), up);
}

float Spline::ClampDistance(float metres, ClampMode mode, int* direction) const {
    double L = segments_.empty() ? 0.0 : tableS_.back();
    if (L <= 0 || std::isnan(metres)) return 0;
    double m = metres;
    switch (mode) {
    case ClampMode::Clamp:
        return static_cast<float>(std::clamp(m, 0.0, L));
    case ClampMode::Loop: {
        if (!std::isfinite(m)) return 0;
        double r = std::fmod(m, L);
        if (r < 0) r += L;
        return static_cast<float>(r >= L ? 0.0 : r);
    }
    case ClampMode::PingPong: {
        if (m >= 0 && m <= L) return metres;
        if (!std::isfinite(m)) return static_cast<float>(std::clamp(m, 0.0, L));
        // Ends turned at: beyond the far end the first turn is at L; before the start it is at 0.
        // Arriving exactly on an end is not yet a turn.
        double turns = m > L ? std::ceil(m / L) - 1 : std::ceil(-m / L);
        double r = std::fmod(m, 2 * L);
        if (r < 0) r += 2 * L;
        double pos = r <= L ? r : 2 * L - r;
        if (direction && std::fmod(turns, 2.0) == 1.0) *direction = -*direction;
        return static_cast<float>(pos);
    }
    }
    return metres;
}

float Spline::MoveByDistance(float t, float distance, ClampMode mode, int* direction) const {
    if (segments_.empty()) return 0;
    if (!std::isfinite(distance)) return static_cast<float>(clampUnit(t)); // a broken speed moves nothing
    double d = lengthAt(t) + double(distance);
    double L = tableS_.back();
    double clamped;
    if (mode == ClampMode::Clamp || (d >= 0 && d <= L))
        clamped = std::clamp(d, 0.0, L); // no float round trip of the distance
    else
        clamped = ClampDistance(static_cast<float>(d), mode, direction);
    return static_cast<float>(parameterAt(clamped));
}

float Spline::DistanceAtControlPoint(int index) const {
    if (segments_.empty() || index < 0 || index >= static_cast<int>(pointSegment_.size())) return 0;
    return static_cast<float>(lengthAt(knots_[pointSegment_[index]]));
}

} // namespace velmora
