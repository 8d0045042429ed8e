// The WebAssembly sits in the script itself: it is decoded here and compiled
// from memory, so that opening the page makes no request at all, not even
// for a data: URL.
var Module = typeof Module !== 'undefined' ? Module : {};
Module['instantiateWasm'] = function(imports, receiveInstance) {
  // Older runtimes set wasmBinaryFile as the script starts, newer ones only
  // after asking here: then it is found as they would find it. A failure on
  // the way is the error box's too, not a page that never starts.
  new Promise(function(resolve) {
    resolve(tryParseAsDataURI(wasmBinaryFile || findWasmBinary()));
  }).then(function(bytes) {
    return WebAssembly.instantiate(bytes, imports);
  }).then(function(result) {
    receiveInstance(result.instance, result.module);
  }, function(error) {
    const message = 'This browser cannot run the program (' + error + ')';
    if (typeof RaycasterPage === 'undefined') return console.error(message);
    RaycasterPage.showErrorBox(message, 'Operation aborted');
    RaycasterPage.endProgram(1);
  });
  return {};
};
