// The WebAssembly sits in the script itself: it is decoded here and compiled
// from memory, so that opening the page makes no request at all, not even
// for a data: URL.
var Module = typeof Module !== 'undefined' ? Module : {};
Module['instantiateWasm'] = function(imports, receiveInstance) {
  WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports).then(function(result) {
    receiveInstance(result.instance, result.module);
  }, function(error) {
    const message = 'This browser cannot run the program (' + error + ')';
    if (typeof RaycasterPage === 'undefined') return console.error(message);
    RaycasterPage.showErrorBox(message, 'Operation aborted');
    RaycasterPage.endProgram(1);
  });
  return {};
};
