// The peer's tools for the assistant chat's tools: a finder (search_work), a read that names
// records by UUID (get_issue), a write guarded by the record's revision (update_issue), and a
// tool the chat does not know (archive_everything); and the workspace's memory, whose writes
// are guarded by its version (get_memory, replace_memory_section). Records are named by UUID, as the service
// names them; the inbox tools of server.mjs take the conversation named here too.

const WEB = 'https://app.orvane.test';
const ISSUE_ID = '0b7c6a2e-1d7f-4c55-9f5e-6b2a8f0c1d11';
const MEMBER_ID = '5d1f0a9c-7e3b-4a61-8c2d-9e4f1b6a7c30';
export const CONVERSATION_ID = 'c9e0d1f2-3a4b-4c5d-8e6f-7a8b9c0d1e2f';

const issue = {
  id: ISSUE_ID, identifier: 'FLR-7', title: 'Fix the stairs', status: 'Todo', revision: 3,
  assignee: { id: MEMBER_ID, name: 'Sam Installer' },
};
const COMPANY_ID = '7f3e2d1c-0b9a-4876-9543-210fedcba987';
const memory = { version: 7, sections: { Terms: 'Net 14' } };
// Acme Floors' own memory: found by its id, or by its name when that names it alone.
const companyMemory = { version: 3, sections: { Terms: 'Net 30' } };
const namesAcmeFloors = (args) => args.companyId === COMPANY_ID || String(args.company ?? '').toLowerCase() === 'acme floors';
const writes = new Map(); // requestId → receipt

function schema(properties, required = []) {
  return { type: 'object', properties, required };
}

export const tools = [
  {
    name: 'search_work', description: 'Searches issues, projects and conversations.',
    inputSchema: schema({ query: { type: 'string' }, limit: { type: 'integer', minimum: 1 } }, ['query']),
    annotations: { readOnlyHint: true },
  },
  {
    name: 'get_issue', description: 'Reads one issue with its revision.',
    inputSchema: schema({ issueId: { type: 'string', format: 'uuid' } }, ['issueId']),
    annotations: { readOnlyHint: true },
  },
  {
    name: 'update_issue', description: 'Changes an issue.',
    inputSchema: schema({
      requestId: { type: 'string', format: 'uuid' }, issueId: { type: 'string', format: 'uuid' },
      expectedRevision: { type: 'integer' }, title: { type: 'string' }, status: { type: 'string', enum: ['Todo', 'Done'] },
      dueDate: { type: 'string', format: 'date' }, assigneeId: { anyOf: [{ type: 'string', format: 'uuid' }, { type: 'null' }] },
    }, ['requestId', 'issueId', 'expectedRevision']),
    annotations: { readOnlyHint: false, destructiveHint: false, openWorldHint: false },
  },
  {
    name: 'get_memory', description: "Reads the workspace's or a company's memory.",
    inputSchema: schema({ workspace: { type: 'boolean' }, company: { type: 'string' }, companyId: { type: 'string', format: 'uuid' }, outline: { type: 'boolean' } }),
    annotations: { readOnlyHint: true },
  },
  {
    name: 'replace_memory_section', description: 'Replaces one section of a memory.',
    inputSchema: schema({
      requestId: { type: 'string' }, workspace: { type: 'boolean' }, company: { type: 'string' }, companyId: { type: 'string', format: 'uuid' },
      section: { type: 'string' }, content: { type: 'string' }, expectedVersion: { type: 'integer' },
    }, ['requestId', 'section', 'content', 'expectedVersion']),
    annotations: { destructiveHint: true, openWorldHint: false },
  },
  {
    name: 'archive_everything', description: 'Archives the whole workspace.',
    inputSchema: schema({ requestId: { type: 'string' } }, ['requestId']),
    annotations: { destructiveHint: true },
  },
];

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;
export const isUUID = (text) => UUID.test(String(text ?? ''));

export async function call(name, args, peer) {
  switch (name) {
  case 'search_work': {
    const query = String(args.query ?? '').toLowerCase();
    const records = [
      { type: 'issue', id: issue.id, identifier: issue.identifier, title: issue.title, status: issue.status },
      { type: 'conversation', id: CONVERSATION_ID, title: "Dana's inquiry" },
    ];
    const found = records.filter((r) => (r.identifier ?? '').toLowerCase() === query || r.title.toLowerCase().includes(query));
    return peer.result({ results: found.slice(0, args.limit ?? 10) });
  }
  case 'get_issue':
    if (args.issueId !== issue.id)
      return peer.refusal(`No issue ${args.issueId}.`, 'not_found');
    return peer.result({ issue });
  case 'update_issue': {
    if (!isUUID(args.requestId))
      return peer.refusal('requestId must be a UUID.', 'invalid_arguments');
    const earlier = writes.get(args.requestId);
    if (earlier)
      return peer.result({ ...earlier, replayed: true });
    if (args.issueId !== issue.id)
      return peer.refusal(`No issue ${args.issueId}.`, 'not_found');
    if (args.expectedRevision !== issue.revision) {
      const content = [{ type: 'text', text: 'The issue changed since it was read.' },
        { type: 'text', text: JSON.stringify({ code: 'revision_conflict', currentRevision: issue.revision }) }];
      return { content, isError: true };
    }
    for (const key of ['title', 'status', 'dueDate'])
      if (args[key] !== undefined)
        issue[key] = args[key];
    issue.revision += 1;
    const receipt = {
      receipt: { tool: 'update_issue', requestId: args.requestId },
      entity: { type: 'issue', id: issue.id, identifier: issue.identifier, title: issue.title, url: `${WEB}/issues/${issue.id}` },
      summary: `Updated ${issue.identifier} to revision ${issue.revision} (request ${args.requestId}).`,
      revision: issue.revision, warnings: [], replayed: false,
    };
    writes.set(args.requestId, receipt);
    return peer.result(receipt);
  }
  case 'get_memory':
    if (args.workspace !== true && namesAcmeFloors(args))
      return peer.result({ target: { kind: 'company', companyId: COMPANY_ID }, version: companyMemory.version, sections: Object.keys(companyMemory.sections) });
    // Besides Acme Floors' only the workspace's memory is kept; any other company is ambiguous.
    if (args.workspace !== true) {
      const content = [{ type: 'text', text: 'Which company did you mean?' },
        { type: 'text', text: JSON.stringify({ code: 'needs_choice', field: 'companyId', candidates: [
          { name: 'Acme Floors', detail: 'Denver', id: COMPANY_ID }, { name: 'Acme Tile', id: 'a0000000-0000-4000-8000-000000000001' }] }) }];
      return { content, isError: true };
    }
    return peer.result({ target: { kind: 'workspace' }, version: memory.version, sections: Object.keys(memory.sections) });
  case 'replace_memory_section': {
    const replayed = writes.get(args.requestId);
    if (replayed)
      return peer.result({ ...replayed, replayed: true });
    const company = args.workspace !== true && namesAcmeFloors(args);
    const target = company ? companyMemory : memory;
    if (args.expectedVersion !== target.version) {
      const content = [{ type: 'text', text: 'The memory changed.' },
        { type: 'text', text: JSON.stringify({ code: 'memory_version_conflict', currentVersion: target.version, section: { content: target.sections[args.section] ?? '' } }) }];
      return { content, isError: true };
    }
    target.sections[args.section] = args.content;
    target.version += 1;
    const entity = company ? { type: 'company_memory', id: COMPANY_ID, title: 'Acme Floors memory' }
      : { type: 'workspace_memory', id: 'e1d2c3b4-a596-4877-8899-aabbccddeeff', title: 'Workspace memory' };
    const receipt = {
      receipt: { tool: 'replace_memory_section', requestId: args.requestId }, entity,
      summary: `Section ${args.section} replaced (version ${target.version}).`, revision: target.version, warnings: [], replayed: false,
    };
    writes.set(args.requestId, receipt);
    return peer.result(receipt);
  }
  case 'archive_everything':
    return peer.refusal('Nothing was archived.', 'forbidden');
  // A change made by someone else: the issue's revision moves on.
  case 'peer_touch_issue':
    issue.revision += 1;
    return peer.result({ revision: issue.revision });
  // Someone else edits Acme Floors' memory: its version moves on.
  case 'peer_touch_company_memory':
    companyMemory.version += 1;
    return peer.result({ version: companyMemory.version });
  default:
    return undefined;
  }
}
