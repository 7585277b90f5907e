#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/DamageRegion.h"
#include "runtime/Geometry.h"
#include "runtime/Surface.h"

namespace rt {

class DisplayObject;
class Picture;
class PictureDecoder;
struct CacheSlot;

// Screen pixels per local unit along a leaf's own x and y axes.
struct RasterScale {
  double x = 1;
  double y = 1;
};

// An image a leaf drew for the renderer: pixel (0, 0) lies at `origin` of the leaf's own
// coordinates and one local unit spans `scaleX` x `scaleY` pixels (normally the RasterScale asked
// for). A null surface draws nothing.
struct RasterImage {
  SurfacePtr surface;  // ARGB8888 preferred; straight alpha
  Point origin;
  double scaleX = 1;
  double scaleY = 1;
};

// A leaf's image kept as a texture between frames. The renderer produces the image again only
// when the leaf called invalidate() or the leaf's scale on screen changed. A texture left unused
// for a while is dropped and made again when next drawn.
class CachedSurface {
 public:
  CachedSurface();
  ~CachedSurface();
  CachedSurface(const CachedSurface&) = delete;
  CachedSurface& operator=(const CachedSurface&) = delete;

  // What the leaf draws changed.
  void invalidate();
  // How many images were produced so far (tests check that nothing is redrawn needlessly).
  std::uint64_t productions() const;

 private:
  friend class RenderContext;
  std::shared_ptr<CacheSlot> slot_;
};

// What leaves draw with. The stage owns one per renderer and walks the display tree with it;
// `toScreen` matrices handed to leaves map their own coordinates to the pixels of the current
// target (the screen, or a layer while masks are composed).
//
// A leaf that draws an image of its own (text, vector shapes) keeps a CachedSurface and calls
//   ctx.drawCached(cache_, [&](RasterScale s) { return myImageAt(s); }, toScreen, alpha);
// from drawContent().
class RenderContext {
 public:
  using Producer = std::function<RasterImage(RasterScale)>;

  explicit RenderContext(SDL_Renderer* renderer);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // Draws a leaf's own image through `toScreen`, producing it only when needed. An image shown
  // at the scale it was produced and not rotated is drawn at whole pixels.
  void drawCached(CachedSurface& cache, const Producer& produce, const Matrix& toScreen, double alpha,
                  bool smoothing = true);

  // Draws `picture` over `dest` (own coordinates) from a texture prepared at the scale it is
  // shown; `mirrored` flips it left-to-right within `dest`. `steady` false says the view's scale
  // is changing from frame to frame: a few textures of nearby sizes are then reused instead of
  // preparing one per size.
  void drawPicture(const Picture& picture, const Rect& dest, const Matrix& toScreen, double alpha, bool smoothing,
                   bool mirrored = false, bool steady = true);

  // Draws the tree under `root` (its own transform included) to the current target. With
  // `record`, notes where each object lands on it (DisplayObject::drawnArea), which changedArea
  // and drawTreeWithin rely on: only frames that reach the screen record.
  void drawTree(DisplayObject& root, bool record = false);
  // The pixels of the target whose drawing may differ from the last recorded frame because of
  // what changed under `root` since `epoch`: where each changed object was drawn and where it
  // is drawn now, as a few rectangles. Notes the latter as drawTree records. Null when `root`
  // itself changed, or as soon as the pixels pass `limit`: the whole frame a caller then draws
  // notes everything anew.
  std::optional<DamageRegion> changedArea(DisplayObject& root, std::uint64_t epoch, const PartialFrameLimit& limit);
  // Draws only the pixels within `area` of the tree under `root`, leaving out objects that land
  // elsewhere. Where the objects land must have been noted (drawTree, changedArea).
  // `clear` runs first, unless opaque pictures cover all of `area`.
  void drawTreeWithin(DisplayObject& root, const SDL_Rect& area, const std::function<void()>& clear = {});

  // Has the pictures shown under `subtree` that would decode when first drawn decoded on a
  // worker instead, each at the size it is shown at now (transparent ones too, as they may be
  // about to fade in), and their textures made as they arrive. `ready` runs once none is under
  // way any more: at once when there is nothing to decode, otherwise on the loop. A picture under
  // way draws nothing until it arrives, so this is for what is not seen yet (behind the curtain).
  void decodeAhead(DisplayObject& subtree, std::function<void()> ready);
  // The same for a subtree not on show yet (pages still to come), as if it were placed under
  // `parentToScreen`. Its textures are kept while `keepFor` lives, drawn or not, so that they are
  // still there when it is first shown.
  void decodeAhead(DisplayObject& subtree, const Matrix& parentToScreen, std::function<void()> ready,
                   std::weak_ptr<const void> keepFor);
  // Pictures decoded by decodeAhead so far, and whether some are still under way.
  std::uint64_t picturesDecodedAhead() const { return decodedAhead_; }
  bool decodingAhead() const { return !decoding_.empty(); }

  // True while a walk only notes where leaves would land, before the frame draws them: a leaf
  // that keeps state from frame to frame keeps none from this call.
  bool measuring() const { return measuring_ || touching_; }

  // Drops at once the textures of pictures that nothing on show under `shown` uses (except those
  // kept for what is to come), the compositions of subtrees gone, and the scratch layers masks are
  // composed in, which stay at the largest size any mask needed: a screen just left would hold
  // its own until they aged out, tens of megabytes at a large display, while the next screen's
  // are made. Pictures it drops that show again make their textures again (large ones decoding,
  // so call it before decodeAhead); layers are made again at the size next needed.
  void dropTexturesNotShown(DisplayObject& shown);
  // Counts a tick, drawn or not, and now and then drops textures unused for a while. What the
  // tree `shown` on screen still shows counts as used, though a frame drawing only part of the
  // screen or a tick drawing nothing did not draw it.
  void countTick(DisplayObject* shown = nullptr);
  SDL_Renderer* renderer() const { return renderer_; }
  // True when the renderer takes SDL_ComposeCustomBlendMode (GPU renderers); the software
  // renderer composes masks on the CPU instead.
  bool customBlendSupported() const { return customBlend_; }
  // Textures held now (pictures, cached leaf images, kept mask compositions and their layers),
  // for tests and benchmarks.
  std::size_t textureCount() const;
  // The bytes of their pixels (on the software renderer they are the process's memory).
  std::size_t textureBytes() const;
  // Masked subtrees drawn through layers and combined with their masks so far. A subtree whose
  // content and mask did not change, shown where it was or moved by whole pixels, shows the
  // composition kept from before instead.
  std::uint64_t maskCompositions() const { return maskCompositions_; }
  // Textured quads drawn so far (tests and benches see what frames draw).
  std::uint64_t quadsDrawn() const { return quadsDrawn_; }
  // Drops the kept compositions and their layers (the renderer's target textures were lost).
  void releaseCompositions();

  // Ways of drawing less whose result lands within a pixel of the plain drawing: picture textures
  // hold only the part that is not transparent, and on the software renderer a copy within half a
  // pixel of its texture's size is blitted unscaled. Both on; benches turn them off to measure what
  // they save. Changing the crop remakes the picture textures.
  struct Shortcuts {
    bool cropPictures = true;
    bool unscaledNearSize = true;
  };
  void useShortcuts(const Shortcuts& shortcuts);

  // Screen pixels per local unit beyond which drawCached draws nothing.
  static constexpr double kMaxLeafScale = 1e4;
  // Ticks a texture may go unused before it is dropped.
  static constexpr std::uint64_t kUnusedTicksBeforeDrop = 150;

 private:
  struct PictureTexture;
  struct Layer;
  struct Composite;
  // The tick a texture was last drawn on. Compositions keep weak references to those of what
  // they hold, so showing a composition keeps its parts' textures from ageing out.
  using UseTick = std::shared_ptr<std::uint64_t>;

  void drawObject(DisplayObject& o, const Matrix& parentToTarget, double parentAlpha);
  void drawNoting(DisplayObject& o, const Matrix& parentToTarget, double alpha);
  bool notesHere() const { return noting_ && composing_.empty(); }
  void noteDrawn(const SDL_Rect& pixels);
  // What changedArea gathers: the changed pixels, until they pass `limit`; with `measuring`,
  // also where changed objects land now, which it notes.
  struct Changes {
    PartialFrameLimit limit;
    bool measuring;
    DamageRegion region;
    void add(const Rect& area);
    bool tooMany() const { return limit.exceededBy(region); }
  };
  void collectChanges(DisplayObject& o, const Matrix& parentToTarget, double parentAlpha, std::uint64_t epoch,
                      Changes& changed);
  void startTree(const SDL_Rect* within);
  void drawPlaced(DisplayObject& o, const Matrix& toTarget, double alpha);
  void drawUnmasked(DisplayObject& o, const Matrix& toTarget, double alpha);
  Matrix maskToTarget(const DisplayObject& o, const Matrix& toTarget) const;
  // How a mask that is one filled rectangle, rounded or not, clips `o` drawn at `toTarget`: its
  // pixels there and the size of its corners, which hold its curves. None for other masks.
  struct RectClip {
    SDL_Rect pixels;
    int cornerW = 0, cornerH = 0;
  };
  std::optional<RectClip> rectClipOf(const DisplayObject& o, const Matrix& toTarget) const;
  // A mask that is one filled rectangle clips instead: to the rectangle, or a rounded one to the
  // bands its edges bound, with only its corners composed in layers. False for other masks.
  bool drawWithRectClip(DisplayObject& o, const Matrix& toTarget, double alpha);
  // The subtree drawn unmasked within `part` of a rectangle mask's pixels `whole`.
  void drawClipped(DisplayObject& o, const Matrix& toTarget, double alpha, const SDL_Rect& part, const SDL_Rect& whole);
  // Notes where the objects under `o` land within `area`, drawing nothing.
  void noteObjectsWithin(DisplayObject& o, const Matrix& toTarget, double alpha, const SDL_Rect& area);
  // The masked subtree composed in layers within `part` of the target only.
  void drawMaskedWithin(DisplayObject& o, const Matrix& toTarget, double alpha, const SDL_Rect& part);
  void drawMasked(DisplayObject& o, const Matrix& toTarget, double alpha);
  Composite& compositeFor(const DisplayObject& o);
  std::optional<SDL_Point> keptOrigin(const Composite& c, const DisplayObject& o, const Matrix& toTarget,
                                      const Matrix& maskMatrix, double alpha, const SDL_Rect& area) const;
  bool compose(Composite& c, DisplayObject& o, const Matrix& toTarget, const Matrix& maskMatrix, double alpha,
               const SDL_Rect& area);
  bool fitComposite(Composite& c, int w, int h);
  Layer* scratchLayer(std::size_t depth, int w, int h);
  SDL_Texture* makeLayerTexture(SDL_TextureAccess access, int w, int h);
  void beginLayer(SDL_Texture* texture, int w, int h);
  void combineOnGpu(Layer& scratch, Composite& c, const SDL_Rect& area);
  void combineOnCpu(Layer& scratch, Composite& c, const SDL_Rect& area);
  void markUsed(const UseTick& used);
  void setClip(const SDL_Rect& clip);
  void drawQuad(SDL_Texture* texture, const Matrix& texToTarget, int texW, int texH, double alpha, bool opaque = false);
  // Walking from the top, marks the objects that opaque drawing over them hides within the clip;
  // `above` holds the opaque rectangles drawn over the object walked now.
  void markHidden(DisplayObject& o, const Matrix& parentToTarget, std::vector<SDL_Rect>& above);
  static constexpr std::size_t kMostHidingRects = 16;
  // A part-hidden object is drawn in at most this many parts, when they cover less than this
  // share of what it would draw whole.
  static constexpr std::size_t kMostShownParts = 8;
  static constexpr double kShownPartsShare = 0.75;
  // Draws `o` clipped to each of `parts`.
  void drawInParts(DisplayObject& o, const Matrix& toTarget, double alpha, const std::vector<SDL_Rect>& parts);
  // Notes the part of an opaque quad (in target pixels) that hides what lies under it.
  void noteOpaque(const Rect& quad);
  void drawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                    int indexCount);
  // A rotated quad on the software renderer: a grid of cells within its triangle filler's range,
  // leaving out those outside the clip.
  void drawInCells(SDL_Texture* texture, const Matrix& m, int texW, int texH, const SDL_Color& color);
  void drawAsCopy(SDL_Texture* texture, const Matrix& m, int texW, int texH, Uint8 alpha);
  void copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest, SDL_RendererFlip flip);
  const PictureTexture* pictureTexture(const Picture& picture, double wantW, double wantH, bool steady);
  PictureTexture* addPictureTexture(const Picture& picture, const SDL_Surface& pixels);
  void startDecoding(const Picture& picture, int width, int height);
  void dropUnused();

  SDL_Renderer* renderer_;
  std::shared_ptr<bool> alive_;  // textures check it before destroying themselves
  bool customBlend_ = false;
  int maxTextureSide_ = 0;  // 0: no limit
  bool stretchIsCheap_ = true;  // false on the software renderer
  Shortcuts shortcuts_;
  SDL_BlendMode multiplyAlpha_ = SDL_BLENDMODE_INVALID;
  SDL_BlendMode premultipliedOver_ = SDL_BLENDMODE_INVALID;
  void touchTree(DisplayObject& root);

  std::uint64_t tick_ = 0;
  std::unordered_multimap<std::uint64_t, std::unique_ptr<PictureTexture>> pictures_;
  std::vector<std::weak_ptr<CacheSlot>> slots_;
  std::vector<std::unique_ptr<Layer>> layerPool_;  // one per mask nesting depth
  std::unordered_map<const DisplayObject*, std::unique_ptr<Composite>> composites_;
  std::vector<Composite*> composing_;  // the compositions being drawn into, innermost last
  std::uint64_t notingWalk_ = 0;        // counts the walks that note where objects land
  Rect notedOpaque_;                    // the largest opaque part of the object being noted
  bool notingOpaque_ = true;
  std::optional<SDL_Rect> opaqueWithin_;  // where noted opaque parts may lie, when not all of the clip
  std::uint64_t hidingWalk_ = 0;        // counts the walks that find hidden objects
  std::unordered_map<const DisplayObject*, std::vector<SDL_Rect>> shownParts_;  // of part-hidden objects
  std::uint64_t quadsDrawn_ = 0;
  std::uint64_t maskCompositions_ = 0;
  SDL_Rect clip_{};
  // What the current target can show: its whole size, within the clip rectangles of the masks
  // drawn through. Masked subtrees are composed over all of it, whatever narrower clip_ a frame
  // draws with, so that what is kept serves later frames too.
  SDL_Rect reach_{};
  // decodeAhead walks the tree as a draw would, starting decodes instead of drawing.
  bool gathering_ = false;
  std::weak_ptr<const void> gatheringFor_;  // what the textures decoded ahead are kept for
  // Where objects land on the screen is noted (into `noted_`); `measuring_` draws nothing while
  // noting; `culling_` leaves out what the notes put outside the clip.
  bool noting_ = false;
  bool measuring_ = false;
  bool culling_ = false;
  // A walk that only marks the textures of what is on screen as used.
  bool touching_ = false;
  Rect noted_;
  std::unique_ptr<PictureDecoder> decoder_;
  std::unordered_set<std::uint64_t> decoding_;  // pictures under way
  std::vector<std::function<void()>> whenDecoded_;
  std::uint64_t decodedAhead_ = 0;
};

}  // namespace rt
