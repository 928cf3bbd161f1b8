-- Driven by lsp_e2e_test.cpp: Neovim's own LSP client opens a source with
-- pelorin-lsp, waits for its diagnostics, asks for a hover and the document
-- symbols, and writes what it got to $RESULT as JSON.
local function finish(result)
  local file = assert(io.open(vim.env.RESULT, 'w'))
  file:write(vim.fn.json_encode(result))
  file:close()
  vim.cmd('qall!')
end

vim.cmd('edit ' .. vim.fn.fnameescape(vim.env.SOURCE))
local buffer = vim.api.nvim_get_current_buf()
local client = vim.lsp.start_client({
  name = 'pelorin',
  cmd = { vim.env.PELORIN_LSP, '--debounce-ms', '50' },
  root_dir = vim.fn.getcwd(),
})
if not client or not vim.lsp.buf_attach_client(buffer, client) then
  finish({ failure = 'the client did not start' })
  return
end

local arrived = vim.wait(10000, function()
  return #vim.diagnostic.get(buffer) > 0
end, 20)
local diagnostics = {}
for _, d in ipairs(vim.diagnostic.get(buffer)) do
  table.insert(diagnostics, { line = d.lnum, column = d.col, severity = d.severity, message = d.message })
end
table.sort(diagnostics, function(a, b) return a.line < b.line end)

local document = { uri = vim.uri_from_bufnr(buffer) }
local function ask(method, params)
  local answers = vim.lsp.buf_request_sync(buffer, method, params, 5000) or {}
  for _, answer in pairs(answers) do
    return answer.result
  end
end
local hover = ask('textDocument/hover', {
  textDocument = document,
  position = { line = tonumber(vim.env.HOVER_LINE), character = tonumber(vim.env.HOVER_COLUMN) },
})
local symbols = ask('textDocument/documentSymbol', { textDocument = document })

vim.lsp.stop_client(client)
finish({
  arrived = arrived,
  diagnostics = diagnostics,
  hover = hover and hover.contents and hover.contents.value or vim.NIL,
  symbols = symbols or vim.NIL,
})
